#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pelora::data {

// A small file of sections holding named text values, the form in which the
// system keeps per-user settings and its registry-style records. Section and
// key names are compared without regard to letter case; the spelling of the
// first write is kept. Values are stored whole: any character, line breaks
// and blanks at either end included. Every read looks at the file as it is
// now, every write replaces the file atomically, so two programs of the same
// user see each other's changes.
class IniStore {
public:
    explicit IniStore(QString path);

    const QString &path() const { return path_; }
    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    QStringList keys(const QString &section) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    std::vector<Section> load() const;
    void save(const std::vector<Section> &sections) const;

    QString path_;
};

} // namespace pelora::data
