// TFormMain: the four card pages, their refreshes, the hover highlight and
// what a clicked card or a new button hands over to the record windows.
#include "app/MainForm.h"

#include "app/Account2Form.h"
#include "app/AccountForm.h"
#include "app/Bill2Form.h"
#include "app/BillForm.h"
#include "app/BuySellForm.h"
#include "app/CardPage.h"
#include "app/Customer2Form.h"
#include "app/Customer3Form.h"
#include "app/CustomerForm.h"
#include "app/GetPayForm.h"
#include "platform/gui/StdCtrls.h"

#include <QComboBox>
#include <QLabel>

// Creates the four card pages, each over its tab sheet and its own page-number member. It then
// gives every page a settings lambda and the shared click handler, and wires each page's new
// button separately. The combo boxes that CardSettings reads must already exist before any page
// first asks for its settings.
void TFormMain::BuildCardPages()
{
    CustomerCards = new TCardPage(ckCustomer, TabSheet8, CustomerPage);
    BillCards = new TCardPage(ckBill, TabSheet1, BillPage);
    MoneyCards = new TCardPage(ckMoney, TabSheet7, MoneyPage);
    AccountCards = new TCardPage(ckAccount, TabSheet3, AccountPage);
    for (TCardPage* Page : {CustomerCards, BillCards, MoneyCards, AccountCards}) {
        // Kind is captured by value, so each lambda asks for its own page's settings only when the
        // page calls it, and it reads the boxes' current text at that moment.
        Page->SettingsSource = [this, Kind = Page->Kind()] { return CardSettings(Kind); };
        Page->OnCardClick = [this](TCardPage* Sender, int Number) { CardClick(Sender, Number); };
    }
    CustomerCards->NewButton->OnClick = [this](QObject* Sender) { NewCustomerClick(Sender); };
    BillCards->NewButton->OnClick = [this](QObject* Sender) { NewBillClick(Sender); };
    MoneyCards->NewButton->OnClick = [this](QObject* Sender) { NewMoneyClick(Sender); };
    AccountCards->NewButton->OnClick = [this](QObject*) { NewAccount(); };
}

// Every kind gets the working day. Customers add order and direction, plus the search window's
// condition once that window exists. Bills and money also add their range box. Accounts take
// nothing else.
TCardSettings TFormMain::CardSettings(TCardKind Kind) const
{
    TCardSettings S;
    S.WorkingDay = WorkingDay();
    switch (Kind) {
    case ckCustomer:
        S.Order = ComboBox6->currentText();
        S.Direction = ComboBox7->currentText();
        if (FormCustomer3)
            S.SearchCondition = FormCustomer3->SearchCondition;
        break;
    case ckBill:
        S.Range = ComboBox3->currentText();
        S.Order = ComboBox8->currentText();
        S.Direction = ComboBox10->currentText();
        break;
    case ckMoney:
        S.Range = ComboBox4->currentText();
        S.Order = ComboBox11->currentText();
        S.Direction = ComboBox12->currentText();
        break;
    case ckAccount:
        break;
    }
    return S;
}

void TFormMain::RefreshCustomers()
{
    // The TRefreshing guard lives for the whole page refresh and ends when the method returns; the
    // other three refreshes follow the same pattern.
    const TRefreshing Refreshing(this);
    CustomerCards->Refresh();
}

void TFormMain::RefreshBills()
{
    const TRefreshing Refreshing(this);
    BillCards->Refresh();
}

void TFormMain::RefreshMoney()
{
    const TRefreshing Refreshing(this);
    MoneyCards->Refresh();
}

void TFormMain::RefreshAccounts()
{
    const TRefreshing Refreshing(this);
    AccountCards->Refresh();
}

void TFormMain::HighlightCard(const QString& PageWord, int Number)
{
    // Pages are matched by the word CardPageWord gives for their kind; a word that matches no page
    // highlights nothing.
    for (TCardPage* Page : {CustomerCards, BillCards, MoneyCards, AccountCards})
        if (CardPageWord(Page->Kind()) == PageWord)
            Page->HighlightCard(Number);
}

// Each record window takes its card here as it lands; until then a click
// checks the record and opens nothing. A card whose record is gone, or whose
// window found it gone or was refused, leaves the pages read again, so that
// they show what the file holds.
void TFormMain::CardClick(TCardPage* Sender, int Number)
{
    // Number counts from 1, so card 1 is panel 0; the panel's Tag holds the record index handed to
    // the windows.
    const int Tag = Sender->Panels[Number - 1]->Tag();
    switch (Sender->Kind()) {
    case ckCustomer:
        // Without the customer window the click does nothing; only mrOk reloads, and then only the
        // customer cards.
        if (!FormCustomer)
            return;
        FormCustomer->CustomerIndex = Tag;
        if (FormCustomer->ShowModal() == mrOk)
            RefreshCustomers();
        break;
    case ckBill: {
        const QString Kind = CardDocumentKind(ckBill, Tag);
        if (Kind.isEmpty()) {
            RefreshAll();
            return;
        }
        if (!FormBuySell)
            return;
        // The bill opens for change with editing locked and the customer not fixed.
        FormBuySell->Mode = QStringLiteral("修改");
        FormBuySell->Kind = Kind;
        FormBuySell->BillIndex = Tag;
        FormBuySell->EditUnlocked = false;
        FormBuySell->CustomerFixed = false;
        if (FormBuySell->ShowStoredListChanged())
            RefreshAll();
        break;
    }
    case ckMoney: {
        const QString Kind = CardDocumentKind(ckMoney, Tag);
        if (Kind.isEmpty()) {
            RefreshAll();
            return;
        }
        if (!FormGetPay)
            return;
        // The money document opens for change with the customer not fixed; its kind comes from the
        // stored record rather than from the sign of the amount, as it does in the money list.
        FormGetPay->Mode = QStringLiteral("修改");
        FormGetPay->Kind = Kind;
        FormGetPay->MoneyIndex = Tag;
        FormGetPay->CustomerFixed = false;
        if (FormGetPay->ShowModalListChanged())
            RefreshAll();
        break;
    }
    case ckAccount:
        // The account window refreshes everything itself after a change.
        if (!FormAccount)
            return;
        FormAccount->AccountIndex = Tag;
        // The account text comes from the same card's name label, at the same zero-based index as
        // the panel.
        FormAccount->AccountText = Sender->Names[Number - 1]->text();
        FormAccount->ShowModal();
        break;
    }
}

void TFormMain::NewCustomerClick(QObject*)
{
    if (!FormCustomer2)
        return;
    // Mode 0 and the preset kind are set before each show; on mrOk every page is read again.
    FormCustomer2->EditMode = 0;
    FormCustomer2->CustomerKind = QStringLiteral("正式客户");
    if (FormCustomer2->ShowModal() == mrOk)
        RefreshAll();
}

void TFormMain::ActionCustomerSearchExecute(QObject*)
{
    if (!FormCustomer3 || FormCustomer3->ShowModal() != mrOk)
        return;
    // A confirmed search resets the customer page number to 0, and the new SearchCondition reaches
    // the cards through CardSettings; a cancelled search changes nothing.
    CustomerPage = 0;
    RefreshCustomers();
}

void TFormMain::NewBillClick(QObject*)
{
    // The chooser refreshes everything itself when a document was saved.
    if (FormBill)
        FormBill->ShowModal();
}

void TFormMain::NewMoneyClick(QObject*)
{
    // The chooser's money window refreshes everything itself on mrOk.
    if (FormBill2)
        FormBill2->ShowModal();
}

void TFormMain::NewAccount()
{
    if (!FormAccount2)
        return;
    // The name is cleared before each show so no previous name is carried in; the account is added
    // only on mrOk.
    FormAccount2->AccountName.clear();
    if (FormAccount2->ShowModal() == mrOk)
        AddNewAccount(FormAccount2->AccountName, FormAccount2->AccountBase);
}

void TFormMain::AddNewAccount(const QString& Name, double Base)
{
    // Pages are read again only when AddAccount reports success.
    if (AddAccount(Name, Base))
        RefreshAll();
}
