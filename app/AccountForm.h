// TFormAccount: one money account as its card shows it. It lists the
// account's receipts and payments of the working month, the working year or
// all time on the main window's money list, and renames or deletes the
// account behind the data-edit password. After a change it refreshes the main
// window and closes; a list closes it with mrCancel.
#pragma once

#include "app/SaveChecks.h"
#include "platform/gui/Forms.h"

class QAction;
class QLabel;
class TADOQuery;
class TBitBtn;

class TFormAccount : public TForm
{
public:
    explicit TFormAccount(QWidget* AOwner = nullptr);

    // Set by the card click: the account's index and name as the card shows
    // them. The card may be older than the file: another copy of the program
    // may have renamed the account (in letter case alone, too), given its
    // name to another or booked into it. So the window reads the account by
    // the index, shows the balance it read, and from then on knows it by that
    // row while it carries the card's name: an edit or a delete writes only
    // while the row still carries the name and holds what was read, and a
    // delete only while every movement of the account, of any date, is as
    // read too; a refused delete reads them again and shows that balance, so
    // the next is judged on what the user then sees. Its lists show that
    // account's movements, whatever its name.
    int AccountIndex = 0;
    QString AccountText;

    QLabel* Label1;
    QLabel* Label2; // the name
    QLabel* Label3;
    QLabel* Label4; // the balance
    QAction* ActionMonth;
    QAction* ActionYear;
    QAction* ActionAll;
    QAction* ActionEdit;
    QAction* ActionDelete;
    QAction* ActionCancel;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn5;
    TBitBtn* BitBtn6;

    void FormShow(QObject* Sender);
    void ActionMonthExecute(QObject* Sender);
    void ActionYearExecute(QObject* Sender);
    void ActionAllExecute(QObject* Sender);
    void ActionEditExecute(QObject* Sender);
    void ActionDeleteExecute(QObject* Sender);
    void ActionCancelExecute(QObject* Sender);

private:
    // Reads the account, its balance and its movements as the file holds
    // them now, and shows the balance.
    void ReadShown();
    // Range: the date condition after the account's, empty for all time.
    void ShowMovements(const QString& Range);
    QString RowSQL() const;
    QString BalanceSQL() const;
    QString MovementsSQL() const;
    // Inside a save: opens SQL, the account's row, on Q. Raises Gone when the
    // row no longer carries the card's name, RecordChanged when it holds
    // anything else than was read.
    void OpenShownRow(TADOQuery* Q, const QString& SQL, const QString& Gone) const;
    bool CarriesName(TADOQuery* Q) const;

    int FIndex = 0; // the card's account
    TRowImage FRow; // its row as read; none read when it no longer carries the card's name
    TRowsImage FMoves; // its receipts and payments of every date, as read with the row
    QString FBalance; // the balance shown, as read; empty when none was read
};

extern TFormAccount* FormAccount;
