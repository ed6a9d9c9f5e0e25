// The settings store on QSettings: one INI file per application name under
// $XDG_CONFIG_HOME (default ~/.config), one group per section. Values are kept byte
// for byte: any bytes, commas, quotes, blanks at either end, the empty value.
#pragma once

#include "app/SettingsStore.h"

namespace varave {

class QtSettingsStore : public SettingsStore {
  public:
    std::optional<std::string> Read(const std::string &application, const std::string &section,
                                    const std::string &key) const override;
    bool Write(const std::string &application, const std::string &section, const std::string &key,
               const std::string &value) override;
};

} // namespace varave
