#include "app/startup.h"

#include "app/autostart.h"
#include "app/main_window.h"

void runStartup(MainWindow& mainWindow) {
    updateAutostartEntry();
}
