/*
 * Drives a list-view control through its window messages, without keeping a copy of the items.
 * attach must come first, as the other instance methods send to the handle it stores. Positions
 * are 1-based outside and 0-based in the control, so each method converts at the edge, and 0 is
 * free to mean "no item".
 */
#include "ui/icon_list_view.h"

void IconListView::attach(HWND listView) {
    list_ = listView;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_DOUBLEBUFFER);
    // The same dark tone as the title bar: covers read better on it than on white.
    constexpr COLORREF kBackground = RGB(22, 28, 40), kCaption = RGB(226, 232, 240);
    ListView_SetBkColor(list_, kBackground);
    // Captions have a background colour of their own; it must match or they stand in boxes.
    ListView_SetTextBkColor(list_, kBackground);
    ListView_SetTextColor(list_, kCaption);
}

void IconListView::setImageList(HIMAGELIST images) { ListView_SetImageList(list_, images, LVSIL_NORMAL); }

void IconListView::setTileSpacing(int width, int height) { ListView_SetIconSpacing(list_, width, height); }

void IconListView::clear() { ListView_DeleteAllItems(list_); }

int IconListView::addItem(const std::wstring& caption, int imageIndex) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Inserting at the current count puts the tile last.
    item.iItem = itemCount();
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    item.iImage = imageIndex;
    const int index = static_cast<int>(::SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A failed insert gives -1 and is reported as 0; the first tile, at index 0, returns 1.
    return index < 0 ? 0 : index + 1;
}

void IconListView::setItemImage(int position, int imageIndex) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = position - 1;
    item.iImage = imageIndex;
    ::SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int IconListView::itemImage(int position) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = position - 1;
    // A position that does not exist reads like a tile without a picture.
    if (!::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return I_IMAGENONE;
    return item.iImage;
}

int IconListView::itemCount() const { return ListView_GetItemCount(list_); }

std::wstring IconListView::itemCaption(int position) const {
    // Longer captions come back cut to 511 characters.
    wchar_t buffer[512]{};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    ::SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(position - 1), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

int IconListView::chosenItem(const NMHDR& notification) {
    if (notification.code != LVN_ITEMACTIVATE) return 0;
    // The code has to be checked before this cast, since only some notifications carry the larger
    // structure.
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(notification);
    return activate.iItem >= 0 ? activate.iItem + 1 : 0;
}

bool IconListView::isMenuRequest(const NMHDR& notification) { return notification.code == NM_RCLICK; }
