// ReadRegistryText against keys that the test makes in the Wine prefix's registry and removes again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/utf16.h"

namespace {

// The fallback that ReadRegistryText returns when it gets no text; tests compare against it to
// detect failure.
constexpr std::string_view kDefault = "目录获取失败，请手动选择游戏目录";

// A key made for one test, deleted with everything under it when the test ends.
class ScratchKey {
 public:
  // Removes any tree left by an earlier run first, so stale values cannot answer a read. made_
  // records whether creation succeeded.
  ScratchKey(HKEY root, std::wstring path) : root_(root), path_(std::move(path)) {
    RegDeleteTreeW(root_, path_.c_str());
    HKEY key = nullptr;
    made_ = RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS;
    if (made_) RegCloseKey(key);
  }
  ~ScratchKey() { RegDeleteTreeW(root_, path_.c_str()); }
  ScratchKey(const ScratchKey&) = delete;
  ScratchKey& operator=(const ScratchKey&) = delete;

  bool made() const { return made_; }
  // Sets a value of the key or of a subkey below it ("" for the key itself).
  void Set(const std::wstring& subkey, const std::wstring& name, DWORD type, const void* data,
           DWORD size) const {
    const std::wstring path = subkey.empty() ? path_ : path_ + L"\\" + subkey;
    // RegSetKeyValueW creates a missing subkey, so Set needs no separate create. The ASSERT only
    // ends this call, not the test.
    ASSERT_EQ(RegSetKeyValueW(root_, path.c_str(), name.c_str(), type, data, size), ERROR_SUCCESS);
  }
  void SetText(const std::wstring& subkey, const std::wstring& name, DWORD type,
               const std::wstring& text) const {
    // The size counts the terminating NUL, which is how strings are normally stored.
    Set(subkey, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  // Builds the text path ReadRegistryText takes: the key below the root, a backslash, then the
  // value name.
  std::string Path(std::string_view rest) const { return rt::Narrow(path_) + "\\" + std::string(rest); }

 private:
  HKEY root_;
  std::wstring path_;
  bool made_ = false;
};

// The process id keeps runs that happen at the same time from sharing keys.
std::wstring TestKeyName() { return L"QuendrixRuntimeTest" + std::to_wstring(GetCurrentProcessId()); }

struct RootCase {
  const char* name;
  rt::RegistryRoot root;
  HKEY key;
  const wchar_t* base;
};

class RegistryRootTest : public testing::TestWithParam<RootCase> {};

TEST_P(RegistryRootTest, ReadsAStringUnderEachRoot) {
  const ScratchKey key(GetParam().key, std::wstring(GetParam().base) + TestKeyName());
  ASSERT_TRUE(key.made());
  key.SetText(L"", L"InstallPath", REG_SZ, L"D:\\英雄联盟");
  EXPECT_EQ(rt::ReadRegistryText(GetParam().root, key.Path("InstallPath"), kDefault), "D:\\英雄联盟");
}

// Classes root keys sit directly under the root, and Users keys sit under .Default. The root
// numbers 0 and 99 are not mapped and fall back to the current user.
INSTANTIATE_TEST_SUITE_P(
    Roots, RegistryRootTest,
    testing::Values(
        RootCase{"ClassesRoot", rt::RegistryRoot::ClassesRoot, HKEY_CLASSES_ROOT, L""},
        RootCase{"CurrentConfig", rt::RegistryRoot::CurrentConfig, HKEY_CURRENT_CONFIG, L"Software\\"},
        RootCase{"CurrentUser", rt::RegistryRoot::CurrentUser, HKEY_CURRENT_USER, L"Software\\"},
        RootCase{"LocalMachine", rt::RegistryRoot::LocalMachine, HKEY_LOCAL_MACHINE, L"Software\\"},
        RootCase{"Users", rt::RegistryRoot::Users, HKEY_USERS, L".Default\\Software\\"},
        RootCase{"AnyOtherNumberIsCurrentUser", static_cast<rt::RegistryRoot>(0), HKEY_CURRENT_USER,
                 L"Software\\"},
        RootCase{"LargeNumberIsCurrentUser", static_cast<rt::RegistryRoot>(99), HKEY_CURRENT_USER,
                 L"Software\\"}),
    [](const auto& info) { return std::string(info.param.name); });

class RegistryValueTest : public testing::Test {
 protected:
  ScratchKey key_{HKEY_CURRENT_USER, L"Software\\" + TestKeyName()};
};

TEST_F(RegistryValueTest, ExpandsAnExpandableString) {
  // Set in this process, so expansion of the stored string sees it.
  SetEnvironmentVariableW(L"QUENDRIX_GAME_ROOT", L"E:\\游戏");
  key_.SetText(L"", L"Path", REG_EXPAND_SZ, L"%QUENDRIX_GAME_ROOT%\\LOL");
  key_.SetText(L"", L"Literal", REG_SZ, L"%QUENDRIX_GAME_ROOT%\\LOL");
  EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Path"), kDefault),
            "E:\\游戏\\LOL");
  EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Literal"), kDefault),
            "%QUENDRIX_GAME_ROOT%\\LOL")
      << "a plain string is used as stored";
}

TEST_F(RegistryValueTest, AnythingButAStringGivesTheDefault) {
  const DWORD number = 7;
  key_.Set(L"", L"Number", REG_DWORD, &number, sizeof number);
  // Two strings, each ending in NUL, plus the list's final NUL. sizeof counts it all.
  const wchar_t multi[] = L"C:\\a\0C:\\b\0";
  key_.Set(L"", L"Multi", REG_MULTI_SZ, multi, sizeof multi);
  key_.Set(L"", L"Binary", REG_BINARY, "C:\\", 3);
  // "Missing" is never set, so it covers an absent value in a key that exists.
  for (const char* name : {"Number", "Multi", "Binary", "Missing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path(name), kDefault), kDefault);
  }
  // Here the key itself does not exist.
  EXPECT_EQ(
      rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, "Software\\QuendrixNoSuchKey\\Path", kDefault),
      kDefault);
}

TEST_F(RegistryValueTest, AnEmptyStringIsAValueNotAFailure) {
  key_.SetText(L"", L"Empty", REG_SZ, L"");
  EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Empty"), kDefault), "");
}

TEST_F(RegistryValueTest, AStringStoredWithoutItsNulIsReadWhole) {
  const std::wstring text = L"C:\\Games";
  // The size leaves out the NUL, so the reader must not rely on one being stored.
  key_.Set(L"", L"Bare", REG_SZ, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
  EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Bare"), kDefault), "C:\\Games");
}

TEST_F(RegistryValueTest, ALongStringIsReadWhole) {
  // 5000 wide characters are 10,002 bytes with the NUL, large enough to exceed a small fixed
  // buffer.
  const std::wstring text(5000, L'长');
  key_.SetText(L"", L"Long", REG_SZ, text);
  EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Long"), kDefault),
            rt::Narrow(text));
}

TEST_F(RegistryValueTest, SplitsThePathAtItsLastBackslash) {
  // A value name may hold a backslash too: only the last one separates key and value.
  key_.SetText(L"Tencent", L"LOL\\InstallPath", REG_SZ, L"wrong: split at an earlier backslash");
  key_.SetText(L"Tencent\\LOL", L"InstallPath", REG_SZ, L"right");
  // An empty value name is the key's default value. A path ending in a backslash asks for it.
  key_.SetText(L"Tencent\\LOL", L"", REG_SZ, L"the key's default value");
  EXPECT_EQ(
      rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Tencent\\LOL\\InstallPath"), kDefault),
      "right");
  EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, key_.Path("Tencent\\LOL\\"), kDefault),
            "the key's default value");
}

TEST(RegistryLookupTest, ReadsTheLiteralCurrentUserKeyUnderTheLocalMachine) {
  // The path is split as text and never interpreted: under HKEY_LOCAL_MACHINE, a key whose first part
  // is literally named HKEY_CURRENT_USER.
  {
    // This writes under HKEY_LOCAL_MACHINE, a key whose first part is literally named
    // HKEY_CURRENT_USER.
    const ScratchKey key(HKEY_LOCAL_MACHINE, L"HKEY_CURRENT_USER\\Software\\" + TestKeyName());
    ASSERT_TRUE(key.made());
    key.SetText(L"", L"LOL", REG_SZ, L"C:\\英雄联盟");
    const std::string path = "HKEY_CURRENT_USER\\Software\\" + rt::Narrow(TestKeyName()) + "\\LOL";
    EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::LocalMachine, path, kDefault), "C:\\英雄联盟");
    // The same text under the current user names no existing key, so the default comes back.
    EXPECT_EQ(rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, path, kDefault), kDefault);
  }
  // The two parents were made for this test too; each goes only if nothing else is below it.
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"HKEY_CURRENT_USER\\Software");
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"HKEY_CURRENT_USER");
}

}  // namespace
