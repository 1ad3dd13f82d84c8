/*
 * Tests for writing the output document to disk. A tree built under bindRoot, or a list of ready
 * lines, goes through writeOutputDocument or writeDocumentLines. The test then reads the file back
 * and compares it byte for byte, with a hand-checked golden file or an inline expectation. The
 * failure tests break the write in different ways: an unwritable folder, a full tmpfs, a missing
 * folder, a file-size limit. Each must throw an Error naming the path, leave the previous file
 * untouched, and leave no extra file in the folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstring>

#include "BuildInfo.h"
#include "TempDir.h"
#include "UnwritableFolder.h"
#include "common/Error.h"
#include "model/DocumentElements.h"
#include "model/DocumentFile.h"
#include "model/OutputDocument.h"

using namespace lrf;
using namespace lrf::model;

namespace {

// The court namespace is both the root's default namespace and the second half of the schema
// location pair.
const QString kCourt = QStringLiteral("http://www.tce.rv.gov.br/lrfcapturaSchema");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The golden files were written by hand from the layout rules (UTF-8 text converted with
// iconv to ISO-8859-1 and sed to CR LF), then checked: xmllint finds them well-formed, a
// namespace-aware parser puts every element in the court's namespace, and od -c shows the
// raw tab in the schema location, the single-byte accents and CR LF after the last line.
QByteArray golden(const QString& name) {
    // Goldens are read from the source tree through build::kSourceDir, so the test does not depend
    // on the working directory it runs in.
    return test::readFile(QString::fromUtf8(build::kSourceDir) + QStringLiteral("/tests/model/golden/") +
                          name);
}

// Sets the root attributes that both golden files share, with the bimester as its value, and
// returns the root so callers can hang the cadastro under it.
SistemaElement& bindRoot(OutputDocument& document, const QString& bimester) {
    auto& root = document.bindRoot<SistemaElement>();
    root.setName(QStringLiteral("LRF"));
    root.setProperties(QStringLiteral("Captura de contas"));
    root.setValue(bimester);
    root.setVersion(QStringLiteral("4.3"));
    root.setXmlns(kCourt);
    root.setSchemaLocation(kXsi, kCourt);
    return root;
}

// Hidden files are listed too, so a leftover dot-named temporary file would make the file-list
// comparisons fail.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(DocumentFile, SmallDocumentMatchesTheGoldenFile) {
    OutputDocument document;
    auto& root = bindRoot(document, QStringLiteral("2"));

    auto& receitas = root.add();
    receitas.setName(QStringLiteral("Receitas & Transferências"));
    auto& opcao = receitas.add();
    opcao.setName(QStringLiteral("Receitas Correntes"));
    opcao.setId(QStringLiteral("1"));
    auto& tipo = opcao.add();
    tipo.setName(QStringLiteral("Impostos <IPTU> \"urbano\""));
    tipo.setValue(QStringLiteral("1.1.1"));
    tipo.setId(QStringLiteral("11"));

    auto& iptu = tipo.add();
    iptu.setName(QStringLiteral("IPTU"));
    iptu.setValue(QStringLiteral("1112.02.00"));
    iptu.setId(QString());  // a model id that is null
    auto& periodicidade = iptu.add();
    periodicidade.setProperties(2);
    auto& orcado = periodicidade.add();
    orcado.setProperties(QStringLiteral("valor_orcado"));
    orcado.setValue(QStringLiteral("1234.50"));
    auto& realizado = periodicidade.add();
    realizado.setProperties(QStringLiteral("valor_realizado"));
    realizado.setValue(QStringLiteral("-0.50"));

    auto& itbi = tipo.add();  // a conta that received no periodicidade
    itbi.setName(QStringLiteral("ITBI"));
    itbi.setValue(QStringLiteral("1112.08.00"));
    itbi.setId(QStringLiteral("7"));

    // Characters outside Latin-1 become references; an empty default namespace never reaches the file.
    auto& saude = root.add();
    saude.setName(QStringLiteral("Despesas com Saúde – 2009 €"));
    saude.setAttribute(QStringLiteral("xmlns"), QString());

    test::TempDir dir;
    const QString path = writeOutputDocument(document, dir.path());
    // The output name is fixed and placed directly in the given folder.
    EXPECT_EQ(path, dir.file(QStringLiteral("lrfcapturacontas.xml")));
    EXPECT_EQ(test::readFile(path), golden(QStringLiteral("small-document.xml")));
}

TEST(DocumentFile, DocumentWithoutCadastroIsTheRootAlone) {
    OutputDocument document;
    bindRoot(document, QStringLiteral("6"));
    test::TempDir dir;
    // The folder is passed with a trailing slash; the write must still land in the same file and
    // give the same bytes.
    EXPECT_EQ(test::readFile(writeOutputDocument(document, dir.path() + QLatin1Char('/'))),
              golden(QStringLiteral("root-only.xml")));
}

TEST(DocumentFile, EveryEmptyDefaultNamespaceIsRemoved) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("out.xml"));
    // Removal is textual: both empty declarations in the first line go, and so does the `
    // xmlns=""` inside d's value in the second line, turning `" xmlns="""` into `""`. The
    // non-empty `xmlns="urn:x"` stays, and every line ends in CR LF.
    writeDocumentLines({R"(<a xmlns="" b="1" xmlns=""/>)", R"(<c xmlns="urn:x" d=" xmlns="""/>)"}, path);
    EXPECT_EQ(test::readFile(path), QByteArray("<a b=\"1\"/>\r\n<c xmlns=\"urn:x\" d=\"\"/>\r\n"));
}

TEST(DocumentFile, CharactersOutsideLatin1BecomeDecimalReferences) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Educação ÿ"), QByteArray("Educa\xE7\xE3o \xFF")},
        {QStringLiteral("€ Ω"), QByteArray("&#8364; &#937;")},
        {QStringLiteral("\U0001F600!"), QByteArray("&#128512;!")},
        {QString(QChar(0xD800)) + QLatin1Char('x'), QByteArray("?x")},
        {QString(QChar(0x85)), QByteArray("\x85")},
    };
    // The emoji gives one reference to its full code point, 128512, not one per surrogate. A lone
    // surrogate becomes '?', and U+0085, though a control character, is inside Latin-1 and stays a
    // single byte.
    for (const auto& c : cases)
        EXPECT_EQ(encodeLatin1WithReferences(c.text), c.bytes) << c.text.toStdString();
}

TEST(DocumentFile, ExistingFileIsReplacedWhole) {
    test::TempDir dir;
    // The old content is 5000 bytes, far longer than the new line, so any leftover tail would show
    // up in the comparison.
    const QString path = dir.write(QStringLiteral("lrfcapturacontas.xml"), QByteArray(5000, 'x'));
    writeDocumentLines({QStringLiteral("<sistema/>")}, path);
    EXPECT_EQ(test::readFile(path), QByteArray("<sistema/>\r\n"));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"lrfcapturacontas.xml"}));
}

TEST(DocumentFile, UnwritableFolderGivesAnErrorAndKeepsTheOldFile) {
    test::TempDir dir;
    const QByteArray old("<documento anterior/>\r\n");
    const QString path = dir.write(QStringLiteral("lrfcapturacontas.xml"), old);
    {
        test::UnwritableFolder guard(dir.path());
        // If the process can still create a file here, for example as root, the test stops instead
        // of passing without checking anything.
        ASSERT_FALSE(QFile(dir.file(QStringLiteral("probe"))).open(QIODevice::WriteOnly))
            << "this machine cannot make a folder unwritable";
        try {
            writeDocumentLines({QStringLiteral("<sistema/>")}, path);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"")))
                << error.what();
            EXPECT_TRUE(error.message().contains(path)) << error.what();
        }
    }
    // The guard has restored the folder by now, so the read sees the file as the failed write left
    // it.
    EXPECT_EQ(test::readFile(path), old);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"lrfcapturacontas.xml"}));
}

// A full disk was once reported as "Unknown error". The test mounts a small tmpfs (CI runs as
// root) and fills it.
TEST(DocumentFile, FullDiskIsNamedAsSuchAndKeepsTheOldFile) {
    test::TempDir dir;
    const QString disk = dir.file(QStringLiteral("disco"));
    ASSERT_TRUE(QDir().mkpath(disk));
    // Mounting needs root, and 64 KiB is small enough to fill quickly.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k"), 0)
        << "a small tmpfs must be mountable here (root): " << std::strerror(errno);
    // The destructor runs on every exit after this point, including a failing ASSERT. MNT_DETACH
    // unmounts lazily even while something on the mount is still open.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(disk)};
    const QByteArray old("<documento anterior/>\r\n");
    // The old document is written before the disk is filled, so it is sure to fit.
    const QString path = dir.write(QStringLiteral("disco/lrfcapturacontas.xml"), old);
    const int filler =
        ::open(QFile::encodeName(disk + QStringLiteral("/ocupado")).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(filler, 0);
    const QByteArray block(4096, 'x');
    // Writes 4 KiB blocks until write returns 0 or fails, which on tmpfs means no space is left.
    while (::write(filler, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    ::close(filler);

    try {
        writeDocumentLines(QStringList(100, QString(200, QLatin1Char('a'))), path);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // The path appears twice, once in the general prefix and once in the disk-space reason.
        EXPECT_EQ(error.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": Espaço em disco "
                                                  "insuficiente para gravar \"%1\"")
                                       .arg(path));
    }
    EXPECT_EQ(test::readFile(path), old);
    // Only the old file and the filler remain, so nothing partly written was left beside them.
    EXPECT_EQ(filesIn(disk), QStringList({"lrfcapturacontas.xml", "ocupado"}));
}

TEST(DocumentFile, MissingFolderGivesAnErrorNamingThePath) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("nao-existe/lrfcapturacontas.xml"));
    try {
        writeDocumentLines({QStringLiteral("<sistema/>")}, path);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.what();
    }
    // The failed write must not create the file.
    EXPECT_FALSE(QFile::exists(path));
}

// A write that fails halfway (here: the file-size limit, as a full disk would) must not
// replace the previous document with a truncated one.
TEST(DocumentFile, WriteFailingHalfwayKeepsTheOldFile) {
    test::TempDir dir;
    const QByteArray old("<documento anterior/>\r\n");
    const QString path = dir.write(QStringLiteral("lrfcapturacontas.xml"), old);
    // Each line is 45 characters plus CR LF, so 2000 lines make about 94,000 bytes, far past the
    // 4096-byte limit set below.
    const QStringList lines(2000, QStringLiteral("<dados properties=\"valor_mes1\" value=\"0.00\"/>"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    // With SIGXFSZ ignored, passing the limit makes write fail with EFBIG instead of killing the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        writeDocumentLines(lines, path);
    } catch (const Error&) {
        failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(test::readFile(path), old);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"lrfcapturacontas.xml"}));
}
