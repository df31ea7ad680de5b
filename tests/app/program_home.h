#pragma once
// A fresh home folder for the program as it is built, started as a user starts it: its data,
// settings, cache and runtime folders of its own, on a system without a Chinese locale.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class ProgramHome {
  public:
    ProgramHome();
    bool isValid() const { return valid_; }
    // Where the program keeps its data and its settings in this home.
    QString programDir() const;
    QString settingsDir() const;
    // The environment of a start in this home on Qt's platform `platform` ("offscreen", or
    // "xcb" with a DISPLAY the caller adds), with LOTTO3D_SMOKE_START set to `smokeStart`.
    QProcessEnvironment environment(const char* platform, const char* smokeStart) const;
    // Starts the program as it is built, with `env`; false where it did not start.
    static bool start(QProcess& program, const QProcessEnvironment& env,
                      QProcess::ProcessChannelMode channels);
    // The write-ahead logs under the program folder: SQLite removes a database's log when its
    // last connection closes, so one left after the program ended is a database never closed.
    QStringList databaseLogs() const;

  private:
    QTemporaryDir home_;
    QDir root_;
    bool valid_ = false;
};
