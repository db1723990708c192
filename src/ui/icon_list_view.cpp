#include "ui/icon_list_view.h"

void IconListView::attach(HWND listView) {
    list_ = listView;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_DOUBLEBUFFER);
    // The same dark tone as the title bar: covers read better on it than on white.
    constexpr COLORREF kBackground = RGB(22, 28, 40), kCaption = RGB(226, 232, 240);
    ListView_SetBkColor(list_, kBackground);
    ListView_SetTextBkColor(list_, kBackground);
    ListView_SetTextColor(list_, kCaption);
}

void IconListView::setImageList(HIMAGELIST images) { ListView_SetImageList(list_, images, LVSIL_NORMAL); }

void IconListView::setTileSpacing(int width, int height) { ListView_SetIconSpacing(list_, width, height); }

void IconListView::clear() { setItems(0, nullptr); }

void IconListView::showCount(DWORD flags) {
    ::SendMessageW(list_, LVM_SETITEMCOUNT, images_.size(), flags);
}

void IconListView::setItems(int count, CaptionSource captions) {
    captions_ = std::move(captions);
    sourceCount_ = captions_ ? count : 0;
    appended_.clear();
    images_.assign(static_cast<size_t>(sourceCount_), I_IMAGENONE);
    showCount(0);
}

int IconListView::addItem(const std::wstring& caption, int imageIndex) {
    appended_.push_back(caption);
    images_.push_back(imageIndex);
    showCount(LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    return itemCount();
}

void IconListView::setItemImage(int position, int imageIndex) {
    if (position < 1 || position > static_cast<int>(images_.size())) return;
    images_[static_cast<size_t>(position - 1)] = imageIndex;
    ListView_RedrawItems(list_, position - 1, position - 1);
}

int IconListView::itemImage(int position) const {
    if (position < 1 || position > static_cast<int>(images_.size())) return I_IMAGENONE;
    return images_[static_cast<size_t>(position - 1)];
}

int IconListView::itemCount() const { return static_cast<int>(images_.size()); }

std::wstring IconListView::itemCaption(int position) const {
    if (position < 1 || position > itemCount()) return {};
    if (position <= sourceCount_) return captions_(position);
    return appended_[static_cast<size_t>(position - sourceCount_ - 1)];
}

bool IconListView::answerDisplayRequest(const NMHDR& notification) {
    if (notification.hwndFrom != list_ || notification.code != LVN_GETDISPINFOW) return false;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(notification)).item;
    const int position = item.iItem + 1;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        ::lstrcpynW(item.pszText, itemCaption(position).c_str(), item.cchTextMax);
    }
    if (item.mask & LVIF_IMAGE) item.iImage = itemImage(position);
    return true;
}

int IconListView::chosenItem(const NMHDR& notification) {
    if (notification.code != LVN_ITEMACTIVATE) return 0;
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(notification);
    return activate.iItem >= 0 ? activate.iItem + 1 : 0;
}

bool IconListView::isMenuRequest(const NMHDR& notification) { return notification.code == NM_RCLICK; }
