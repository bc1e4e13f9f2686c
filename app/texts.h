// The tool's fixed texts and names, UTF-8 as written.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view kCaption = "Quendrix";
inline constexpr std::string_view kTitleText = "Tavrel怀旧界面UI";
// What the folder field holds when no game folder is known.
inline constexpr std::string_view kNoFolderText = "目录获取失败，请手动选择游戏目录";
inline constexpr std::string_view kNoticeText = "请先选择游戏目录";
// Shown in the title's place when a file could not be written: short enough for the title label's
// one line.
inline constexpr std::string_view kModifyFailedText = "修改失败，请检查目录";
inline constexpr std::string_view kRestoreFailedText = "还原失败，请检查目录";
inline constexpr int kNoticeMs = 3000;
inline constexpr std::string_view kBrowserTitle = "英雄联盟游戏目录";

// Where the game keeps its files, relative to the game folder.
inline constexpr std::string_view kArchiveSuffix = "\\Game\\Quendrix.Zip";
inline constexpr std::string_view kListSuffix = "\\Game\\ClientZips.txt";
inline constexpr std::string_view kListEntry = "Quendrix.Zip";
// The lock that copies of the program run by one user take turns with at the game's files.
inline constexpr std::string_view kGameFilesLock = "Quendrix.GameFiles";

// The game's launcher records the game's root folder here (under HKEY_CURRENT_USER).
inline constexpr std::string_view kInstallPathValue = "Software\\Tencent\\LOL\\InstallPath";

}  // namespace app
