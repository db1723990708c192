#pragma once
#define IDI_APP_ICON 1
// The control panel's pictures (PNG bytes as RCDATA).
#define IDR_VOLUME_KEY_ICON 101
#define IDR_VOLUME_BOX_PICTURE 102
