// initguid.h must come first so that the keys and class ids are defined here.
// clang-format off
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <devpkey.h>
#include <setupapi.h>
// clang-format on

#include <memory>
#include <stdexcept>

#include "platform/system_platform.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace {

using DeviceList = std::unique_ptr<void, decltype(&::SetupDiDestroyDeviceInfoList)>;

// A text property of the device, without its terminating NULs; empty when the device has none.
std::wstring registry_text(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD type = 0;
  DWORD size = 0;
  ::SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type, nullptr, 0, &size);
  if (size == 0) return {};
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!::SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type,
                                           reinterpret_cast<BYTE*>(text.data()), size, nullptr) ||
      type != REG_SZ) {
    return {};
  }
  return text.substr(0, text.find(L'\0'));
}

// The name the device gives itself on its bus: for USB the product string, which names the watch
// even where Windows calls every such port "USB Serial Device (COMn)".
std::wstring bus_reported_description(HDEVINFO list, SP_DEVINFO_DATA& device) {
  DEVPROPTYPE type = 0;
  DWORD size = 0;
  ::SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_BusReportedDeviceDesc, &type, nullptr,
                              0, &size, 0);
  if (size == 0) return {};
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!::SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_BusReportedDeviceDesc, &type,
                                   reinterpret_cast<BYTE*>(text.data()), size, nullptr, 0) ||
      type != DEVPROP_TYPE_STRING) {
    return {};
  }
  return text.substr(0, text.find(L'\0'));
}

// "COMn" from the device's own registry key; empty for a port without one (a printer port).
std::wstring port_name(HDEVINFO list, SP_DEVINFO_DATA& device) {
  const HKEY key = ::SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64] = {};
  DWORD size = sizeof(name) - sizeof(wchar_t);
  DWORD type = 0;
  const LSTATUS status =
      ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
  ::RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return {};
  const std::wstring text(name);
  return text.starts_with(L"COM") ? text : std::wstring();
}

}  // namespace

std::vector<PortInfo> SystemPortScanner::list_ports() {
  const HDEVINFO found =
      ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (found == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("Serielle Ports lassen sich nicht auflisten: " +
                             win32_error_text(::GetLastError()));
  }
  const DeviceList list(found, ::SetupDiDestroyDeviceInfoList);
  std::vector<PortInfo> ports;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(list.get(), index, &device); ++index) {
    const std::wstring name = port_name(list.get(), device);
    if (name.empty()) continue;
    std::wstring description = registry_text(list.get(), device, SPDRP_FRIENDLYNAME);
    if (description.empty()) description = registry_text(list.get(), device, SPDRP_DEVICEDESC);
    ports.push_back(PortInfo{to_utf8(name), to_utf8(description),
                             to_utf8(bus_reported_description(list.get(), device))});
  }
  return ports;
}

}  // namespace zarnu
