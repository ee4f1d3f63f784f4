/*
 * Connects the script interpreter to the running report. Reads and function calls go straight to
 * the handlers of the shared parser. Assignments are routed by name in SetValue: global variables
 * first, then the report dictionary's variables, then the special names ModalResult, CurY and
 * Progress, then an object property found through GetObjectAndProperty, and last a new global
 * variable. While a run-ahead state is active, CurY and Progress are dropped and a property is
 * written only when SetsAhead lets it through. Terminated reports a stop of either the current or
 * the master report.
 */
#include "report/engine/FR_ReportIntrp.h"

#include "platform/gui/Forms.h"
#include "report/engine/FR_AheadState.h"
#include "report/engine/FR_Band.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Pars.h"
#include "report/engine/FR_Prepare.h"
#include "report/engine/FR_Progress.h"
#include "report/engine/FR_Variables.h"
#include "report/engine/FR_View.h"

#include <QCoreApplication>
#include <QLabel>

// Splits Name at its first dot into an object and a property. Without a dot, the property belongs
// to CurView. "Page2.Visible" takes the second page, or nullptr when the report has fewer pages.
// "Memo1.Font.Size" looks up an object "Memo1" with the property "Font.Size". When no object has
// that name but CurView has a property named like the left part, the whole dotted name stays a
// property of CurView.
void GetObjectAndProperty(const QString& Name, TfrObject*& Obj, QString& Prop)
{
    Obj = CurView;
    Prop = Name;
    const int Dot = static_cast<int>(Name.indexOf(u'.'));
    if (Dot >= 0) {
        const QString Left = Name.left(Dot);
        const QString Right = Name.mid(Dot + 1);
        const QString Upper = Left.toUpper();
        // The digit test keeps a name such as "PageFooter1" on the FindObject path. Only "Page"
        // followed directly by a number means a page.
        if (Upper.startsWith(QLatin1String("PAGE")) && Left.size() > 4 && Left[4].isDigit()) {
            bool Ok = false;
            const int Number = Left.mid(4).toInt(&Ok);
            TfrPages* Pages = CurReport ? CurReport->Pages() : nullptr;
            // A number that does not parse or is out of range leaves Obj null, so SetValue stores
            // the whole name as a global variable.
            Obj = Ok && Pages && Number >= 1 && Number <= Pages->Count() ? Pages->Pages(Number - 1)
                                                                          : nullptr;
            Prop = Right;
        } else {
            Obj = CurReport ? CurReport->FindObject(Left) : nullptr;
            Prop = Right;
            if (!Obj) {
                if (CurView && CurView->FindPropRec(Left)) {
                    Obj = CurView;
                    Prop = Name;
                }
            }
        }
    }
    // Properties are registered lazily on first use, so the FindPropRec calls that follow see
    // them.
    if (Obj && Obj->PropCount() == 0)
        Obj->RegisterProperties();
}

namespace {

// Run ahead (TfrAheadState), a script sets a view's property on a view put
// back afterwards, and no page's. It names a source only for the walk it is
// asked for (frAskingFor), or, while a subreport page's walks are recorded,
// for a band whose walk has not begun: a walk under way keeps the records it
// was recorded over.
bool SetsAhead(TfrObject* Obj, const QString& Prop)
{
    auto* View = dynamic_cast<TfrView*>(Obj);
    if (!View)
        return false;
    // A band's DataSource is the only property decided case by case; other band properties take
    // the general path below.
    auto* Band = dynamic_cast<TfrBandView*>(View);
    if (Band && Prop.compare(u"DataSource", Qt::CaseInsensitive) == 0) {
        if (frAskingFor)
            return Band == frAskingFor->View;
        return !Band->RunBand() || !Band->RunBand()->Looping();
    }
    // Registering the view with the ahead state is what lets its value be put back once the run
    // ahead ends.
    TfrAheadState::Touch(View);
    return true;
}

} // namespace

void TInterpretator::GetValue(const QString& Name, Variant& Value)
{
    TfrParser& Parser = frParser();
    // With no handler set, Value is left as the caller passed it.
    if (Parser.OnGetValue)
        Parser.OnGetValue(&Parser, Name, Value);
}

void TInterpretator::DoFunction(const QString& Name, const Variant& P1, const Variant& P2,
                                const Variant& P3, Variant& Value)
{
    TfrParser& Parser = frParser();
    if (Parser.OnFunction)
        Parser.OnFunction(&Parser, Name, P1, P2, P3, Value);
}

void TInterpretator::SetValue(const QString& Name, const Variant& Value)
{
    TfrVariables& Globals = frVariables();
    // The order of these lookups decides which of several same-named things is set: a global
    // variable hides a dictionary variable, and both hide any object property of that name.
    if (Globals.IndexOf(Name) >= 0) {
        Globals.SetVariable(Name, Value);
        return;
    }
    if (CurReport && CurReport->Dictionary()->Variables.IndexOf(Name) >= 0) {
        CurReport->Dictionary()->Variables.SetVariable(Name, Value);
        return;
    }
    // The special names are matched without regard to case. Each of them returns, so none is ever
    // stored as a variable.
    const QString Upper = Name.toUpper();
    if (Upper == u"MODALRESULT") {
        // Outside a dialog page with a form, the assignment is dropped.
        if (CurPage && CurPage->PageType == ptDialog && CurPage->Form)
            CurPage->Form->SetModalResult(static_cast<int>(Value.AsInteger()));
        return;
    }
    if (Upper == u"CURY") {
        if (TfrAheadState::Active())
            return;
        if (CurPage)
            CurPage->CurY = static_cast<int>(Value.AsInteger());
        // Breaks the script asked for come after it; the band keeps this Y
        // across them.
        if (CurBand && (CurBand->NewPagesRequested > 0 || CurBand->NewColumnsRequested > 0))
            CurBand->KeepY = true;
        return;
    }
    // Text for the progress window's label; processEvents lets it repaint while the report keeps
    // running.
    if (Upper == u"PROGRESS") {
        if (TfrAheadState::Active())
            return;
        frProgressForm()->Label2->setText(VarToStr(Value));
        QCoreApplication::processEvents();
        return;
    }
    TfrObject* Obj = nullptr;
    QString Prop;
    GetObjectAndProperty(Name, Obj, Prop);
    // A name whose object or property cannot be found falls through to a global variable.
    if (Obj && Obj->FindPropRec(Prop)) {
        if (!TfrAheadState::Active() || SetsAhead(Obj, Prop))
            Obj->SetPropValue(Prop, Value);
        return;
    }
    Globals.SetVariable(Name, Value);
}

bool TInterpretator::Terminated()
{
    // Either report being stopped counts, so a script in a subreport stops when the master report
    // does.
    return (CurReport && CurReport->Terminated()) || (MasterReport && MasterReport->Terminated());
}
