; What the installer and the uninstaller say beyond the pages of Modern UI.

LangString NeedsAdministrator ${LANG_ENGLISH} \
  "ZephyrDesk is installed for all users of this computer: please run this program as an administrator."
LangString NeedsAdministrator ${LANG_SIMPCHINESE} \
  "ZephyrDesk 将为这台电脑的所有用户安装：请以管理员身份运行本程序。"

LangString ProgramDidNotEnd ${LANG_ENGLISH} \
  "ZephyrDesk is running and did not end when asked.$\r$\nEnd it with Ctrl+Alt+End (or $\"Exit program$\" in its menu), then choose Retry."
LangString ProgramDidNotEnd ${LANG_SIMPCHINESE} \
  "ZephyrDesk 正在运行，请求退出后仍未结束。$\r$\n请按 Ctrl+Alt+End（或在它的菜单中选择“退出程序”）将其退出，然后点击“重试”。"

LangString EndingProgram ${LANG_ENGLISH} "Ending the running ZephyrDesk..."
LangString EndingProgram ${LANG_SIMPCHINESE} "正在退出运行中的 ZephyrDesk……"

LangString RemoveLibraryQuestion ${LANG_ENGLISH} \
  "Also remove your ZephyrDesk library from $INSTDIR?$\r$\n$\r$\nThat is the list of your videos, their cover pictures and the volume setting. Your video files themselves stay where they are."
LangString RemoveLibraryQuestion ${LANG_SIMPCHINESE} \
  "是否同时删除 $INSTDIR 中的 ZephyrDesk 视频库？$\r$\n$\r$\n视频库包括视频列表、封面图片和音量设置。您的视频文件本身不会被删除，仍保留在原处。"
