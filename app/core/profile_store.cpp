#include "app/core/profile_store.h"

#include <sys/stat.h>

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>

#include "platform/terminal_text.h"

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

// Something is there, and it is no regular file (a pipe, a device, a folder).
bool IsNoFile(const QString& path) {
    struct stat found {};
    return ::stat(QFile::encodeName(path).constData(), &found) == 0 && !S_ISREG(found.st_mode);
}

}  // namespace

ProfileStore::ProfileStore() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         '/' + kProfileOrganisation + '/' + kProfileApplication + ".ini";
    if (IsNoFile(path)) {
        KeepForTheRunOnly(path);
        return;
    }
    settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            kProfileOrganisation, kProfileApplication);
    KeepCopyOfUnreadableFile();
}

ProfileStore::ProfileStore(const QString& iniPath) {
    if (IsNoFile(iniPath)) {
        KeepForTheRunOnly(iniPath);
        return;
    }
    settings_ = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    KeepCopyOfUnreadableFile();
}

// QSettings reads its file as it is made and writes over it at the first change: a pipe in its
// place would hold the program in open(), a device would be written into. Such a store is kept
// in a file of its own that goes with the run, and what is in the file's place is left alone.
void ProfileStore::KeepForTheRunOnly(const QString& path) {
    std::fprintf(stderr,
                 "tonvara: %s is not a regular file; the settings are not kept in this run.\n",
                 ForTerminal(QFile::encodeName(path).toStdString()).c_str());
    runOnly_ = std::make_unique<QTemporaryDir>();
    settings_ =
        std::make_unique<QSettings>(runOnly_->filePath("Tonvara.ini"), QSettings::IniFormat);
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
    // A value kept for the run only did not reach the file.
    return settings_->status() == QSettings::NoError && !runOnly_;
}

int ProfileStore::ReadInt(std::string_view section, std::string_view name, int defaultValue) const {
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid()) {
        return defaultValue;
    }
    bool ok = false;
    const int number = AsText(value).trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool ProfileStore::WriteInt(std::string_view section, std::string_view name, int value) {
    settings_->setValue(Key(section, name), value);
    return Flush();
}

std::string ProfileStore::ReadString(std::string_view section, std::string_view name,
                                     std::string_view defaultValue) const {
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid()) {
        return std::string(defaultValue);
    }
    return AsText(value).toStdString();
}

bool ProfileStore::WriteString(std::string_view section, std::string_view name,
                               std::string_view value) {
    settings_->setValue(Key(section, name),
                        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    return Flush();
}

QString ProfileStore::FileName() const {
    return settings_->fileName();
}

}  // namespace tonvara
