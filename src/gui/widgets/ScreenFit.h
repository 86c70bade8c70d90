// SPDX-License-Identifier: MIT
#pragma once
// A window's first size and place, kept within the screen it opens on, so that its buttons and
// message line are never off a laptop's screen; beside the main window where there is room, and
// where the user left it when it opens again in the same session.

#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <utility>

namespace kinetra {

// What a window manager's frame adds around the contents, at most.
inline constexpr int kFrameWidth = 24;
inline constexpr int kFrameHeight = 64;

/// Resizes to `wanted`, or less where the screen's free area is smaller (leaving room for the
/// window's frame); never below the window's minimum size.
inline void resizeWithinScreen(QWidget* window, QSize wanted) {
    if (const QScreen* screen = window->screen()) {
        const QSize room = screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
        wanted = wanted.boundedTo(room).expandedTo(window->minimumSize());
    }
    window->resize(wanted);
}

/// Where a window of `frame` size goes within `available`: right of `master`, else left, below,
/// above, the first that covers none of it; when each does, the one that covers least.
inline QPoint placeBeside(const QRect& available, const QRect& master, QSize frame) {
    const auto clamped = [&](QPoint at) {
        const int x = std::clamp(at.x(), available.left(),
                                 std::max(available.left(), available.right() + 1 - frame.width()));
        const int y =
            std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - frame.height()));
        return QPoint(x, y);
    };
    const std::array<QPoint, 4> tries{clamped({master.right() + 1, master.top()}),
                                      clamped({master.left() - frame.width(), master.top()}),
                                      clamped({master.left(), master.bottom() + 1}),
                                      clamped({master.left(), master.top() - frame.height()})};
    QPoint best = tries[0];
    long long least = -1;
    for (const QPoint& at : tries) {
        const QRect covered = QRect(at, frame).intersected(master);
        const long long area = covered.isEmpty() ? 0LL : 1LL * covered.width() * covered.height();
        if (least < 0 || area < least) {
            least = area;
            best = at;
        }
    }
    return best;
}

/// The places the analysis windows were left at, by window, for the rest of the session.
inline QHash<QString, QByteArray>& rememberedPlaces() {
    static QHash<QString, QByteArray> places;
    return places;
}

/// Sizes and places `window`: where it was last closed or hidden in this session under `key`,
/// else at `wanted` within the screen, beside `master`.
inline void fitBeside(QWidget* window, const QWidget* master, QSize wanted, const QString& key) {
    // Keeps the place as the window hides (closing hides it before it is deleted).
    class Keeper : public QObject {
    public:
        Keeper(QWidget* window, QString key) : QObject(window), key_(std::move(key)) {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Hide && watched == parent())
                rememberedPlaces().insert(key_, static_cast<QWidget*>(watched)->saveGeometry());
            return false;
        }

    private:
        QString key_;
    };
    new Keeper(window, key);
    if (const auto kept = rememberedPlaces().constFind(key); kept != rememberedPlaces().cend()) {
        if (window->restoreGeometry(*kept)) return;
    }
    resizeWithinScreen(window, wanted);
    const QScreen* screen = master ? master->screen() : window->screen();
    if (!screen || !master || !master->isVisible()) return;
    const QSize frame = window->size() + QSize(kFrameWidth / 2, kFrameHeight / 2);
    window->move(placeBeside(screen->availableGeometry(), master->frameGeometry(), frame));
}

}  // namespace kinetra
