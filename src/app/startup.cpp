#include "app/startup.h"

#include "app/autostart.h"
#include "app/main_window.h"
#include "desktop/wallpaper.h"
#include "library/library_list.h"

void runStartup(MainWindow& mainWindow) {
    updateAutostartEntry();
    refreshLibraryList(mainWindow);
    startWallpaper(mainWindow);
}
