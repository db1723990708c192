#include "ui/icon_list_view.h"

#include <algorithm>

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

void IconListView::removeItem(int position) {
    if (position < 1 || position > itemCount()) return;
    images_.erase(images_.begin() + (position - 1));
    if (position <= sourceCount_) {
        --sourceCount_;
    } else {
        appended_.erase(appended_.begin() + (position - sourceCount_ - 1));
    }
    showCount(LVSICF_NOSCROLL);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void IconListView::moveItem(int from, int before) {
    const int count = itemCount();
    if (from < 1 || from > count || before < 1 || before > count + 1 || before == from || before == from + 1) return;
    // Only tiles whose captions come from the source move: they follow the library.
    const auto first = images_.begin();
    if (before < from) {
        std::rotate(first + (before - 1), first + (from - 1), first + from);
    } else {
        std::rotate(first + (from - 1), first + from, first + (before - 1));
    }
    ::InvalidateRect(list_, nullptr, TRUE);
}

void IconListView::redrawItem(int position) {
    if (position >= 1 && position <= itemCount()) ListView_RedrawItems(list_, position - 1, position - 1);
}

void IconListView::editLabel(int position) {
    if (position < 1 || position > itemCount()) return;
    ::SetFocus(list_);
    ListView_EnsureVisible(list_, position - 1, FALSE);
    ListView_EditLabel(list_, position - 1);
}

TileGrid IconListView::tileGrid() const {
    TileGrid grid;
    const int count = itemCount();
    RECT first{};
    if (count == 0 || !ListView_GetItemRect(list_, 0, &first, LVIR_BOUNDS)) return grid;
    const DWORD spacing = ListView_GetItemSpacing(list_, FALSE);
    grid.cellWidth = std::max(1, static_cast<int>(LOWORD(spacing)));
    grid.cellHeight = std::max(1, static_cast<int>(HIWORD(spacing)));
    // The tiles of the first row: those level with the first one.
    int columns = 1;
    for (RECT next{}; columns < count && ListView_GetItemRect(list_, columns, &next, LVIR_BOUNDS) && next.top == first.top;) {
        ++columns;
    }
    grid.columns = columns;
    // Cells centred on their tiles.
    grid.left = (first.left + first.right) / 2 - grid.cellWidth / 2;
    grid.top = (first.top + first.bottom) / 2 - grid.cellHeight / 2;
    return grid;
}

void IconListView::showInsertMark(int before) {
    LVINSERTMARK mark{sizeof(mark)};
    const int count = itemCount();
    if (before >= 1 && before <= count) {
        mark.iItem = before - 1;
    } else if (before == count + 1 && count > 0) {
        mark.iItem = count - 1;
        mark.dwFlags = LVIM_AFTER;
    } else {
        mark.iItem = -1;
    }
    ListView_SetInsertMark(list_, &mark);
}

int IconListView::itemOf(const NMHDR& notification) {
    if (notification.code == NM_RCLICK) {
        const int item = reinterpret_cast<const NMITEMACTIVATE&>(notification).iItem;
        return item >= 0 ? item + 1 : 0;
    }
    if (notification.code == LVN_BEGINDRAG) {
        const int item = reinterpret_cast<const NMLISTVIEW&>(notification).iItem;
        return item >= 0 ? item + 1 : 0;
    }
    return 0;
}

bool IconListView::isDragStart(const NMHDR& notification) { return notification.code == LVN_BEGINDRAG; }

std::optional<IconListView::EditedCaption> IconListView::editedCaption(const NMHDR& notification) {
    if (notification.code != LVN_ENDLABELEDITW) return std::nullopt;
    const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW&>(notification).item;
    if (!item.pszText || item.iItem < 0) return std::nullopt;
    return EditedCaption{item.iItem + 1, item.pszText};
}

