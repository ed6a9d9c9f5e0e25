// Per-user text values addressed by application name, section and key.
#pragma once

#include <optional>
#include <string>

namespace varave {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored value, or nothing when the key is absent (a present empty key gives "").
    virtual std::optional<std::string> Read(const std::string &application,
                                            const std::string &section,
                                            const std::string &key) const = 0;
    // Stores the value; false when it could not be written.
    virtual bool Write(const std::string &application, const std::string &section,
                       const std::string &key, const std::string &value) = 0;
};

inline std::string ReadSetting(const SettingsStore &store, const std::string &application,
                               const std::string &section, const std::string &key,
                               const std::string &fallback) {
    return store.Read(application, section, key).value_or(fallback);
}

inline void WriteSetting(SettingsStore &store, const std::string &application,
                         const std::string &section, const std::string &key,
                         const std::string &value) {
    store.Write(application, section, key, value);
}

inline constexpr const char *kApplicationName = "varave";
inline constexpr const char *kMainSection = "Main";

// The name every window and message box shows as its title, read afresh each time.
inline std::string DisplayName(const SettingsStore &store) {
    return ReadSetting(store, "varave", kMainSection, "PPName", "Pictorell");
}

} // namespace varave
