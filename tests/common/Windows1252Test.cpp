/*
 * Checks the Windows-1252 conversions. Characters in the code page round-trip byte for byte,
 * characters outside it encode as '?', and bytes with no assigned character decode to the same
 * code point and encode back unchanged.
 */
#include <gtest/gtest.h>

#include "common/Windows1252.h"

using namespace lrf;

TEST(Windows1252, RoundTripsAccentsAndHighControls) {
    const QString text = QStringLiteral("São João – “Orçamento” €");
    const QByteArray bytes = encodeWindows1252(text);
    EXPECT_EQ(bytes, QByteArray("S\xE3o Jo\xE3o \x96 \x93Or\xE7"
                                "amento\x94 \x80"));
    EXPECT_EQ(decodeWindows1252(bytes), text);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_FALSE(fitsWindows1252(QStringLiteral("Ω")));
    EXPECT_TRUE(fitsWindows1252(QStringLiteral("Ação")));
    EXPECT_EQ(encodeWindows1252(QStringLiteral("aΩb")), QByteArray("a?b"));
}

TEST(Windows1252, UndefinedBytesStayAsControlCharacters) {
    const QByteArray bytes("\x81\x8D", 2);
    EXPECT_EQ(decodeWindows1252(bytes), QString(QChar(0x81)) + QChar(0x8D));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(bytes)), bytes);
}
