/*
 * Holds the table of the 20 configuration keys, each naming its section, its key and its
 * SenderConfig field, and the record used when no file exists. WriteIniKeys and ReadIniKeys walk
 * the table in order, so the order of entries here is the order of keys in the file.
 */
#include "core/config_keys.h"

#include <cstring>

#include "vqxStreamDefaults.h"

namespace vqx {

namespace {

// Section names: capture settings under kDeskCap, bit rate under kEncoder, network target under
// kDataSend, NIC and RSW under kUtility.
constexpr char16_t kDeskCap[] = u"vqxDeskCap";
constexpr char16_t kEncoder[] = u"vqxEncoder";
constexpr char16_t kDataSend[] = u"vqxDataSend";
constexpr char16_t kUtility[] = u"vqxUtility";

}  // namespace

// LocalIP is the only entry given its own default text here.
const ConfigKey kConfigKeys[kConfigKeyCount] = {
    IntegerKey<&SenderConfig::FPS>(kDeskCap, u"FPS"),
    IntegerKey<&SenderConfig::Width>(kDeskCap, u"Width"),
    IntegerKey<&SenderConfig::Height>(kDeskCap, u"Height"),
    IntegerKey<&SenderConfig::Mouse>(kDeskCap, u"Mouse"),
    TextKey<&SenderConfig::WinTitle>(kDeskCap, u"WinTitle"),
    TextKey<&SenderConfig::WinFile>(kDeskCap, u"WinFile"),
    IntegerKey<&SenderConfig::TrimT>(kDeskCap, u"TrimT"),
    IntegerKey<&SenderConfig::TrimL>(kDeskCap, u"TrimL"),
    IntegerKey<&SenderConfig::TrimB>(kDeskCap, u"TrimB"),
    IntegerKey<&SenderConfig::TrimR>(kDeskCap, u"TrimR"),
    IntegerKey<&SenderConfig::Select>(kDeskCap, u"Select"),
    IntegerKey<&SenderConfig::Bitrate>(kEncoder, u"Bitrate"),
    IntegerKey<&SenderConfig::Port>(kDataSend, u"Port"),
    TextKey<&SenderConfig::IP>(kDataSend, u"IP"),
    IntegerKey<&SenderConfig::TTL>(kDataSend, u"TTL"),
    TextKey<&SenderConfig::LocalIP>(kDataSend, u"LocalIP", u"127.0.0.1"),
    IntegerKey<&SenderConfig::MulticastEnable>(kDataSend, u"MulticastEnable"),
    TextKey<&SenderConfig::MultiIP>(kDataSend, u"MultiIP"),
    TextKey<&SenderConfig::NIC>(kUtility, u"NIC"),
    IntegerKey<&SenderConfig::RSW>(kUtility, u"RSW"),
};

SenderConfig MissingFileConfig() {
    SenderConfig config;
    // The memset zeroes every field, so each text field starts empty and terminated before the
    // chosen numbers are set.
    std::memset(&config, 0, sizeof config);
    config.Port = vqx::kDefaultStreamPort;
    config.TTL = 1;
    config.FPS = 15;
    config.Bitrate = 10000000;
    config.Height = 480;
    config.Width = 640;
    config.Mouse = 1;
    return config;
}

}  // namespace vqx
