#pragma once

// What the desktop program offers when it starts in a folder without its database: create one there,
// empty or with the demo project, or open another database file. No database means no text table yet,
// so the offer's few words are built into the program, in English.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ostrel {

inline const char* const kOfferCaption = "Ostrel";
inline const char* const kOfferText = "There is no database %1 in the folder\n%2\n\n"
                                      "Create a new database here, or open an existing database file.";
inline const char* const kOfferCreateEmpty = "Create an &Empty Database";
inline const char* const kOfferCreateDemo = "Create a Database with the &Demo Project";
inline const char* const kOfferOpenOther = "&Open Another File...";
inline const char* const kOfferQuit = "&Quit";
inline const char* const kOpenCaption = "Open Database";
inline const char* const kOpenFilter = "Ostrel databases (*.mdb);;All files (*)";

class TDatabaseOffer : public QDialog {
public:
    enum TChoice { ocQuit, ocCreateEmpty, ocCreateDemo, ocOpenOther };
    // databaseFile: the file the program looks for, named in the text.
    explicit TDatabaseOffer(const QString& databaseFile, QWidget* parent = nullptr);
    TChoice Choice() const { return Choice_; }

    QLabel* TextLabel;
    QPushButton* CreateEmptyBtn;
    QPushButton* CreateDemoBtn;
    QPushButton* OpenOtherBtn;
    QPushButton* QuitBtn;

private:
    void Choose(TChoice choice);
    TChoice Choice_ = ocQuit;
};

// Runs the offer for the missing databaseFile and carries out the choice. Returns the file to start
// on: databaseFile once it was created, or the file chosen. Empty when the person quits (failed
// false) or when the database could not be created (failed true; the reason was shown).
QString OfferDatabase(const QString& databaseFile, bool* failed = nullptr);

} // namespace ostrel
