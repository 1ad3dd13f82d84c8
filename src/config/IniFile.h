#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace lrf::config {

// The suite's INI file, read only. Section and key names match without regard to case, values
// come without surrounding blanks, and the first occurrence of a key wins, as the Windows
// profile functions that the suite's other modules use behave. The program never writes it.
class IniFile {
public:
    // A missing or unreadable file reads as an empty one, so every setting takes its default.
    static IniFile load(const QString& path);
    // Text in UTF-8 (with or without BOM), UTF-16 with BOM, or else Windows-1252; any line ends.
    static IniFile parse(const QByteArray& bytes);

    std::optional<QString> find(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool contains(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;

private:
    // Folded section name -> folded key name -> value.
    QHash<QString, QHash<QString, QString>> sections_;
};

}  // namespace lrf::config
