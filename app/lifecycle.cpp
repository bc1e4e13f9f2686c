// Start-up and the life of the main window: open with the zoom-fade, fill the folder field, minimise,
// close with the reverse animation.
#include "app/handlers.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "effects/window_effect.h"
#include "runtime/runtime.h"

namespace app {

int StartProgram() {
  rt::RuntimeInit(kMainWindow);
  effects::InitWindowEffect();  // before the load: the created handler animates with AlphaBlend
  rt::LoadStartWindow(kMainWindow);
  rt::RunMessageLoop();
  return 0;
}

void OnMainWindowCreated() {
  effects::ShowWindowWithEffect(rt::GetWindowHandle(kMainWindow, rt::kWindowItself));
  // Esc may have closed the window between two frames; then there is no field left to fill.
  if (!rt::IsWindowLoaded(kMainWindow)) return;
  const std::string folder =
      rt::ReadRegistryText(rt::RegistryRoot::CurrentUser, kInstallPathValue, kNoFolderText);
  rt::WriteUnitText(kMainWindow, Id(Unit::FolderField), folder);
}

void OnMinimizeClicked() { rt::WriteWindowPosition(kMainWindow, rt::Position::Minimised); }

void OnExitClicked() {
  effects::HideWindowWithEffect(rt::GetWindowHandle(kMainWindow, rt::kWindowItself));
  rt::EndProgram(0);
}

}  // namespace app
