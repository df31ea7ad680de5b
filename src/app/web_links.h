#pragma once
// The program's web addresses and help: the maker's site, the contact address, the
// sibling products' pages on three download sites (all read from the settings, see
// storage/addresses.h), and the help file in the program folder. Every address opens
// through the dialog service, so tests see what would be opened.
#include <QString>

#include "storage/addresses.h"

namespace links {

// The maker's site (home page) and the service site shown in the about box.
QString homePage();
QString serviceSite();
QString messagePage();  // "/contact.html" on the maker's site
QString demoArchive();  // "/download/tlvys/3d.rar" on the maker's site
QString contactMail();  // a mailto: address

// The page of sibling product `index` (0..5, in the menus' order) on download site `site`
// (1..3, the menus mnuDown(1..3)); empty outside those ranges.
constexpr int kDownloadSites = 3;
constexpr int kSiblingProducts = 6;
QString siblingProductPage(int site, int index);
// The setting download site `site` (1..3) is read from.
Address downloadSite(int site);

}  // namespace links

// Opens `page`, an address on the site set at `site`, with the desktop's browser. A site not
// set yet (its placeholder) or set to no web address is told as such, with the key and the
// file to set it in, and nothing is opened; when no browser takes a page, says so and shows
// the address so the user can open it by hand.
void OpenUrl(Address site, const QString& page);

// The help file in the program folder, written from the shipped copy when missing.
// Returns its path, or an empty text when it could not be written.
QString ensureHelpFile();
// Opens the help file with the desktop's program (meuHelp and F1); when it cannot be written,
// or stands but no program shows it, says which and names it.
void openHelp();

// The menu actions that only open an address.
void openContactMail();            // mnuCont: a failure names the address
void openDemonstrationDownload();  // mnuDmodn: asks first
