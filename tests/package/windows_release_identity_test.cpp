// SPDX-License-Identifier: MIT
// magcircuit.exe tells who it is as Windows asks it: its version resource
// (what Explorer's Details tab and an inventory show) and its manifest, read
// back through the system's own calls, agree with what `magcircuit
// --version` prints.
#include <windows.h>
// After windows.h, which it needs.
#include <winver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef MAGCIRCUIT_EXE_FROM_TESTS
#error "the release test needs MAGCIRCUIT_EXE_FROM_TESTS"
#endif

namespace magcircuit {
namespace {

// magcircuit.exe of this build, beside the test program's folder.
std::filesystem::path programPath() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return std::filesystem::path(self).parent_path() / MAGCIRCUIT_EXE_FROM_TESTS;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  return text;
}

class VersionResource {
 public:
  explicit VersionResource(const std::filesystem::path& exe) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    if (size == 0) return;
    data_.resize(size);
    if (!::GetFileVersionInfoW(exe.c_str(), 0, size, data_.data())) data_.clear();
  }
  bool present() const { return !data_.empty(); }

  // The fixed part: the version as Windows numbers it, 1.4.0.0.
  std::string fixedVersion() const {
    void* value = nullptr;
    UINT length = 0;
    if (!present() || !::VerQueryValueW(data_.data(), L"\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
      return "";
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    if (info->dwSignature != 0xFEEF04BD) return "";
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionLS));
  }

  // A string of the language and code page the translation table names.
  std::optional<std::string> text(const std::wstring& name) const {
    void* value = nullptr;
    UINT length = 0;
    if (!present() ||
        !::VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < 4) {
      return std::nullopt;
    }
    const auto* translation = static_cast<const WORD*>(value);
    wchar_t block[64];
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    if (!::VerQueryValueW(data_.data(), (block + name).c_str(), &value, &length) || length == 0) {
      return std::nullopt;
    }
    return narrow(std::wstring(static_cast<const wchar_t*>(value), length - 1));
  }

 private:
  std::vector<unsigned char> data_;
};

// The manifest Windows applies when it starts the program: resource 1 of
// type RT_MANIFEST (24).
std::string manifestOf(const std::filesystem::path& exe) {
  const HMODULE module = ::LoadLibraryExW(
      exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return "";
  std::string text;
  if (const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const HGLOBAL loaded = ::LoadResource(module, found);
    const DWORD size = ::SizeofResource(module, found);
    if (loaded != nullptr) text.assign(static_cast<const char*>(::LockResource(loaded)), size);
  }
  ::FreeLibrary(module);
  return text;
}

// What the program prints on standard output, through a pipe.
std::string outputOf(const std::filesystem::path& exe, const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return "";
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring line = L"\"" + exe.wstring() + L"\" " + arguments;
  const bool started = ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::CloseHandle(writeEnd);
  std::string output;
  if (started) {
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      output.append(buffer, got);
    }
    ::WaitForSingleObject(process.hProcess, 30000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
  }
  ::CloseHandle(readEnd);
  return output;
}

std::string firstLine(const std::string& text, std::size_t from = 0) {
  const std::size_t end = text.find_first_of("\r\n", from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

TEST(ReleaseIdentity, TheVersionResourceSaysWhatVersionSays) {
  const std::filesystem::path exe = programPath();
  const VersionResource resource(exe);
  ASSERT_TRUE(resource.present()) << exe << " has no version resource";
  const std::string version = outputOf(exe, L"--version");
  ASSERT_NE(version, "") << "no answer to --version";
  // "magcircuit 1.4", then the copyright line.
  const std::string nameAndVersion = firstLine(version);
  const std::size_t blank = nameAndVersion.find(' ');
  ASSERT_NE(blank, std::string::npos) << version;
  const std::string number = nameAndVersion.substr(blank + 1);
  EXPECT_EQ(resource.text(L"ProductName"), nameAndVersion.substr(0, blank));
  EXPECT_EQ(resource.text(L"ProductVersion"), number);
  EXPECT_EQ(resource.text(L"FileVersion"), number);
  // Windows numbers a version in four parts, the missing ones 0.
  std::string fourParts = number;
  for (int dots = static_cast<int>(std::count(number.begin(), number.end(), '.')); dots < 3;
       ++dots) {
    fourParts += ".0";
  }
  EXPECT_EQ(resource.fixedVersion(), fourParts);
  const std::optional<std::string> copyright = resource.text(L"LegalCopyright");
  ASSERT_TRUE(copyright.has_value());
  EXPECT_TRUE(copyright->starts_with("Copyright (c) "));
  const std::string copyrightLine = firstLine(version, version.find('\n') + 1);
  EXPECT_TRUE(copyrightLine.starts_with(*copyright)) << copyrightLine << " / " << *copyright;
  const std::optional<std::string> description = resource.text(L"FileDescription");
  ASSERT_TRUE(description.has_value());
  EXPECT_TRUE(description->starts_with("magcircuit - ")) << *description;
  EXPECT_EQ(resource.text(L"OriginalFilename"), "magcircuit.exe");
}

TEST(ReleaseIdentity, TheManifestNamesTheVersionTheCodePageAndTheSystems) {
  const std::filesystem::path exe = programPath();
  const std::string manifest = manifestOf(exe);
  ASSERT_NE(manifest, "") << exe << " has no manifest";
  const VersionResource resource(exe);
  EXPECT_NE(manifest.find("name=\"magcircuit\" version=\"" + resource.fixedVersion() + "\""),
            std::string::npos)
      << manifest;
  // The command line's file names reach main() as UTF-8.
  EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
  // Windows 10 and 11.
  EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
            std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
}

}  // namespace
}  // namespace magcircuit
