/*
 * Builds a database file from the template, fills it draw by draw in one transaction and reads the
 * file back as bytes. The running omission is a local value handed from draw to draw.
 */
#include "support/history_download.h"

#include <QDir>
#include <QFile>
#include <optional>

#include "history/draw_store.h"
#include "storage/database.h"
#include "storage/schema.h"

QByteArray historyDatabaseBytes(const QString& dir, const std::vector<std::array<int, 4>>& draws,
                                bool withGailv) {
    static int made = 0;
    const QString path = QDir(dir).filePath(QStringLiteral("made-%1.mdb").arg(++made));
    createTemplateDatabase(path, TemplateKind::History);
    {
        // The inner scope ends the writer, the transaction and the connection before the file is
        // read.
        DbPtr db = Database::open(path);
        Database::Transaction transaction(*db);
        DrawRowWriter writer(*db);
        OmissionState omission{};
        for (size_t i = 0; i < draws.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            const DrawTriple digits{draws[i][1], draws[i][2], draws[i][3]};
            // The parameters come from the omission before this draw and from the previous draw,
            // which the first one lacks; the Ylqs row takes the omission after it.
            const DrawParams params = DeriveDrawParams(
                digits,
                i ? std::optional<DrawTriple>({draws[i - 1][1], draws[i - 1][2], draws[i - 1][3]})
                  : std::nullopt,
                omission);
            omission = AdvanceOmission(omission, digits);
            writer.writeFig(n, draws[i][0], digits, params);
            writer.writeYlqs(draws[i][0], omission);
        }
        db->exec("UPDATE Gailv SET Gailv1 = 12.5");
        if (!withGailv) db->exec("DROP TABLE Gailv");
        transaction.commit();
        db->checkpoint();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
