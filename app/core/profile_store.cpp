#include "app/profile_store.h"

#include <QFile>
#include <QStringList>
#include <QVariant>

namespace tonvara {
namespace {

QString Key(std::string_view section, std::string_view name) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A hand-edited value with a comma reads back as a list; it is still one text to us.
QString AsText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(", ");
    }
    return value.toString();
}

}  // namespace

ProfileStore::ProfileStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            kProfileOrganisation, kProfileApplication)) {
    KeepCopyOfUnreadableFile();
}

ProfileStore::ProfileStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
    KeepCopyOfUnreadableFile();
}

ProfileStore::~ProfileStore() = default;

// QSettings rewrites a file it could not parse with only what it understood, so the first
// write would destroy whatever the user had; keep the original beside it first.
void ProfileStore::KeepCopyOfUnreadableFile() {
    settings_->childGroups();  // the file is parsed lazily; the status is known only after
    if (settings_->status() != QSettings::FormatError) {
        return;
    }
    const QString copy = settings_->fileName() + ".unreadable";
    QFile::remove(copy);
    QFile::copy(settings_->fileName(), copy);
}

bool ProfileStore::Flush() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

int ProfileStore::GetProfileInt(std::string_view section, std::string_view name,
                                int defaultValue) const {
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid()) {
        return defaultValue;
    }
    bool ok = false;
    const int number = AsText(value).trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool ProfileStore::WriteProfileInt(std::string_view section, std::string_view name, int value) {
    settings_->setValue(Key(section, name), value);
    return Flush();
}

std::string ProfileStore::GetProfileString(std::string_view section, std::string_view name,
                                           std::string_view defaultValue) const {
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid()) {
        return std::string(defaultValue);
    }
    return AsText(value).toStdString();
}

bool ProfileStore::WriteProfileString(std::string_view section, std::string_view name,
                                      std::string_view value) {
    settings_->setValue(Key(section, name),
                        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    return Flush();
}

QString ProfileStore::FileName() const {
    return settings_->fileName();
}

}  // namespace tonvara
