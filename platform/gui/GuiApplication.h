// The Qt application object that the program and the test programs make.
// It adds two things to QApplication: an exception that escapes an event
// handler goes to the program's error report (Application()->HandleException)
// instead of unwinding into the event loop, which would end the program and
// lose the user's unsaved work (handlers still catch at their own edge where
// they can put things right; this is the net under all of them); and a write
// past the system's file-size limit fails like one to a full disk instead of
// ending the program by a signal.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <memory>

class TGuiApplication : public QApplication
{
public:
    TGuiApplication(int& Argc, char** Argv);
    ~TGuiApplication() override;

    // Qt's own texts (standard dialogs, their buttons) in the program's
    // language, from the translations Qt installs (Debian's
    // qt6-translations-l10n); nothing when they are missing. Destroying the
    // result takes them out again.
    static std::unique_ptr<QTranslator> InstallQtTexts();

    bool notify(QObject* Receiver, QEvent* Event) override;
};
