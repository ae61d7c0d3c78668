#pragma once
// The per-user store of persisted values: sections ("Setting", "Window", "GraphView",
// "Metronome", "User") holding named 32-bit integers and texts, kept in an INI file
// (by default ~/.config/Quillark/Tonvara.ini, following XDG_CONFIG_HOME).
//
// Reading never fails: a missing, unreadable or corrupt store, a missing value, or text where
// a number belongs all yield the caller's default; a pipe, a device or a folder where the file
// should be is left alone, and the values are kept for the run only. A failed write is reported by
// the result only; callers may ignore it. UI thread only.

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <string_view>

namespace tonvara {

inline constexpr char kProfileOrganisation[] = "Quillark";
inline constexpr char kProfileApplication[] = "Tonvara";

class ProfileStore {
  public:
    // The user's own store.
    ProfileStore();
    // A store in the given INI file (tests, or a store kept elsewhere).
    explicit ProfileStore(const QString& iniPath);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // The stored integer, or defaultValue when it is missing or not a 32-bit decimal number.
    int ReadInt(std::string_view section, std::string_view name, int defaultValue) const;
    // True when the value reached the file.
    bool WriteInt(std::string_view section, std::string_view name, int value);

    // The stored text (UTF-8), or defaultValue when it is missing.
    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const;
    bool WriteString(std::string_view section, std::string_view name, std::string_view value);

    QString FileName() const;

  private:
    void KeepForTheRunOnly(const QString& path);
    void KeepCopyOfUnreadableFile();
    bool Flush();

    std::unique_ptr<QTemporaryDir> runOnly_;  // the store of a run whose file is no file
    std::unique_ptr<QSettings> settings_;
};

}  // namespace tonvara
