#include "ui/icon_list_view.h"

#include <algorithm>

namespace {

// Pictures are held ready for two screens ahead of the view and one behind it: paging
// through a few hundred tiles with Page Down held then finds each with its picture
// (docs/benchmarks.md).
constexpr int kScreensAhead = 2, kScreensBehind = 1;
// The image list holds that many screens of pictures, the one in view, and one more, so
// that the view can move before any of those is given up.
constexpr int kScreensHeld = 1 + kScreensAhead + kScreensBehind + 1;

}  // namespace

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

void IconListView::setImageList(HIMAGELIST images) {
    images_.attach(images);
    ListView_SetImageList(list_, images, LVSIL_NORMAL);
}

void IconListView::setTileSpacing(int width, int height) { ListView_SetIconSpacing(list_, width, height); }

void IconListView::clear() { setItems(0, nullptr); }

void IconListView::showCount(DWORD flags) {
    ::SendMessageW(list_, LVM_SETITEMCOUNT, pictures_.size(), flags);
}

void IconListView::setItems(int count, CaptionSource captions, PictureRequest requestPictures) {
    captions_ = std::move(captions);
    sourceCount_ = captions_ ? count : 0;
    appended_.clear();
    pictures_.resize(static_cast<size_t>(sourceCount_));
    for (int i = 0; i < sourceCount_; ++i) pictures_[static_cast<size_t>(i)] = i;
    images_.clear();
    requestPictures_ = std::move(requestPictures);
    requestable_ = requestPictures_ ? sourceCount_ : 0;
    pictureless_.assign(static_cast<size_t>(requestable_), false);
    nextPicture_ = sourceCount_;
    askedView_ = TileSpan{};
    showCount(0);
    askForPictures(true);
}

int IconListView::addItem(const std::wstring& caption) {
    appended_.push_back(caption);
    pictures_.push_back(nextPicture_++);
    showCount(LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    return itemCount();
}

int IconListView::pictureOf(int position) const {
    if (position < 1 || position > itemCount()) return -1;
    return pictures_[static_cast<size_t>(position - 1)];
}

void IconListView::showPicture(int picture, HBITMAP bitmap, bool keepForGood) {
    if (!bitmap) {
        if (picture >= 0 && picture < requestable_) pictureless_[static_cast<size_t>(picture)] = true;
        return;
    }
    const TileImages::Put put = images_.put(picture, bitmap, keepForGood);
    if (put.cleared) {
        // Asked for again when the list next shows.
        askedView_ = TileSpan{};
        ::InvalidateRect(list_, nullptr, FALSE);
        return;
    }
    if (!put.held) return;
    redrawPicture(picture);
    if (put.displaced >= 0) redrawPicture(put.displaced);
}

void IconListView::redrawPicture(int picture) {
    for (int position = std::max(1, askedView_.first); position <= std::min(askedView_.last, itemCount()); ++position) {
        if (pictureOf(position) == picture) ListView_RedrawItems(list_, position - 1, position - 1);
    }
}

int IconListView::itemImage(int position) const { return images_.imageOf(pictureOf(position)); }

void IconListView::askForPictures(bool anyway) {
    if (!requestPictures_ || asking_) return;
    const int count = itemCount();
    RECT client{};
    ::GetClientRect(list_, &client);
    // What a screen holds follows from the list's size and its tiles' spacing alone.
    const DWORD spacing = ListView_GetItemSpacing(list_, FALSE);
    TileGrid cells;
    cells.cellWidth = std::max(1, static_cast<int>(LOWORD(spacing)));
    cells.cellHeight = std::max(1, static_cast<int>(HIWORD(spacing)));
    cells.columns = std::max(1, static_cast<int>(client.right) / cells.cellWidth);
    const int screen = tilesPerScreen(cells, client.bottom);
    TileSpan view{1, std::min(count, screen)};
    // Just filled, the list shows its first tiles; where they lie it tells only once it
    // has drawn them (docs/wine.md).
    if (!anyway) {
        // Finding the view asks the list for tiles' places, which may ask for captions.
        asking_ = true;
        view = tilesShown();
        asking_ = false;
        if (view == askedView_) return;
    }

    const int held = kScreensHeld * screen;
    if (!view.empty()) images_.growTo(held);
    std::vector<int> wantedPositions =
        wantedTiles(view, askedView_, count, kScreensAhead * screen, kScreensBehind * screen);
    // More could not be held at once.
    if (wantedPositions.size() > static_cast<size_t>(held)) wantedPositions.resize(static_cast<size_t>(held));
    askedView_ = view;
    // Those held already stay, the most wanted the last to be given up.
    for (auto position = wantedPositions.rbegin(); position != wantedPositions.rend(); ++position) {
        images_.use(pictureOf(*position));
    }
    std::vector<int> wanted;
    for (const int position : wantedPositions) {
        const int picture = pictureOf(position);
        if (picture >= 0 && picture < requestable_ && !pictureless_[static_cast<size_t>(picture)] &&
            images_.imageOf(picture) == I_IMAGENONE) {
            wanted.push_back(picture);
        }
    }
    requestPictures_(std::move(wanted));
}

int IconListView::itemCount() const { return static_cast<int>(pictures_.size()); }

std::wstring IconListView::itemCaption(int position) const {
    if (position < 1 || position > itemCount()) return {};
    if (position <= sourceCount_) return captions_(position);
    return appended_[static_cast<size_t>(position - sourceCount_ - 1)];
}

std::optional<LRESULT> IconListView::answerNotification(const NMHDR& notification) {
    if (notification.hwndFrom != list_) return std::nullopt;
    if (notification.code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(notification)).item;
        const int position = item.iItem + 1;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            ::lstrcpynW(item.pszText, itemCaption(position).c_str(), item.cchTextMax);
        }
        if (item.mask & LVIF_IMAGE) {
            // A picture on screen is the last to be given up (the list's own questions
            // while the view is being found are no showing).
            if (!asking_) images_.use(pictureOf(position));
            item.iImage = itemImage(position);
        }
        return 0;
    }
    if (notification.code == NM_CUSTOMDRAW) {
        // Told once the list has drawn what it shows: where that is, the pictures are
        // asked for (after a scroll, a resize, a move of the tiles).
        const DWORD stage = reinterpret_cast<const NMLVCUSTOMDRAW&>(notification).nmcd.dwDrawStage;
        if (stage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
        if (stage == CDDS_POSTPAINT) askForPictures(false);
        return CDRF_DODEFAULT;
    }
    return std::nullopt;
}

int IconListView::chosenItem(const NMHDR& notification) {
    if (notification.code != LVN_ITEMACTIVATE) return 0;
    // The code has to be checked before this cast, since only some notifications carry the larger
    // structure.
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(notification);
    return activate.iItem >= 0 ? activate.iItem + 1 : 0;
}

bool IconListView::isMenuRequest(const NMHDR& notification) { return notification.code == NM_RCLICK; }

void IconListView::removeItem(int position) {
    if (position < 1 || position > itemCount()) return;
    pictures_.erase(pictures_.begin() + (position - 1));
    // Other tiles come into view: their pictures are asked for once the list shows.
    askedView_ = TileSpan{};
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
    const auto first = pictures_.begin();
    if (before < from) {
        std::rotate(first + (before - 1), first + (from - 1), first + from);
    } else {
        std::rotate(first + (from - 1), first + from, first + (before - 1));
    }
    askedView_ = TileSpan{};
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

TileGrid IconListView::tileGrid() const { return layout().value_or(TileGrid{}); }

TileSpan IconListView::tilesShown() const {
    const std::optional<TileGrid> grid = layout();
    if (!grid) return {};
    RECT client{};
    ::GetClientRect(list_, &client);
    return tilesInView(*grid, itemCount(), client.bottom);
}

std::optional<TileGrid> IconListView::layout() const {
    TileGrid grid;
    const int count = itemCount();
    RECT first{};
    if (count == 0 || !ListView_GetItemRect(list_, 0, &first, LVIR_BOUNDS)) return std::nullopt;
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

