// The runtime's fatal errors: the error box, then the end of the program with exit code -1.
#pragma once

#include <string>
#include <string_view>

namespace rt {

inline constexpr std::string_view kTemplateDataError = "载入窗口模板数据段出错!";
inline constexpr std::string_view kStartWindowError = "载入启动窗口失败";
inline constexpr std::string_view kNoSuchUnitError = "指定窗口或窗口组件不存在或尚未载入";
inline constexpr std::string_view kWindowNotLoadedError = "指定窗口尚未载入";

// The box's text for a message: the heading, a blank line, the labelled message and a line end.
std::wstring FatalErrorText(std::string_view message);

// Shows the error box (title "错误", error icon) and ends the program with -1 once it is closed.
[[noreturn]] void FatalError(std::string_view message);

// Stops every sound still playing and waits for their players; EndProgram's clean-up.
void StopAllSounds();

}  // namespace rt
