/*
 * Opens an address through the dialog service and, on failure, shows a warning that names it in
 * readable form.
 */
#include "desktop/open_or_tell.h"

#include "desktop/ui_service.h"
#include "storage/shown_name.h"

QString placeShown(const QUrl& url) {
    if (url.isLocalFile()) return shownPath(url.toLocalFile());
    // The path of a mailto address is the bare recipient, so any query such as a subject is left
    // out.
    if (url.scheme() == QLatin1String("mailto")) return shownName(url.path());
    return shownName(url.toString());
}

void tellNotOpened(const QUrl& url, const QString& notice, const QString& title) {
    ui().message(notice + QLatin1Char('\n') + placeShown(url), title, MsgIcon::Warning);
}

bool openOrTell(const QUrl& url, const QString& notice, const QString& title) {
    if (ui().openUrl(url)) return true;
    tellNotOpened(url, notice, title);
    return false;
}
