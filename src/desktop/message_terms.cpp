/*
 * Holds one title for the whole process, the product name until another is set.
 */
#include "desktop/message_terms.h"

#include "common/product.h"

namespace {

QString& titleStore() {
    static QString title = kProductName;
    return title;
}

}  // namespace

void setDefaultTitle(const QString& title) { titleStore() = title; }
QString defaultTitle() { return titleStore(); }
