// The main window's event handlers and the start routine.
#pragma once

namespace app {

int StartProgram();

void OnMainWindowCreated();
void OnMinimizeClicked();
void OnExitClicked();
void OnBrowseClicked();
void OnModifyClicked();
void OnRestoreClicked();

// false (after a 3 s notice in the title) while the folder field holds no usable folder.
bool CheckGameFolder();

}  // namespace app
