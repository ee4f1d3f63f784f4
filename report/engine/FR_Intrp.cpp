/*
 * Compiles a Pascal-like report script into flat instruction lines and runs them. A private
 * compiler class first checks the script's size, then joins the lines into one buffer with
 * comments cut out. A recursive-descent pass checks statements and expressions and emits
 * conditional jumps, jumps, calls and assignments, patching forward targets once they are known. A
 * second pass fills goto targets from the label table and converts each line's expression text to
 * postfix through the interpreter's parser. TfrInterpretator routes that parser's name and
 * function callbacks to its virtual methods and executes compiled lines by index, following the
 * encoded jump targets.
 */
#include "report/engine/FR_Intrp.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/GbkText.h"
#include "report/engine/FR_Pars.h"

#include <QSet>

namespace {

// Limits of the stored form: line indexes are 16-bit, the label table holds
// 101 entries of at most 15 characters, and scripts stay below 32000 bytes.
constexpr int MaxScriptBytes = 32000;
constexpr int MaxLabels = 101;
constexpr int MaxLabelLength = 15;
constexpr int MaxLines = 65535;
// Bounds the recursion depth of Statement and Factor, so deeply nested input is reported as an
// error instead of recursing without limit.
constexpr int MaxNesting = 200;

// Messages shared by several parse routines; Error prefixes each with "Line n/m" from the position
// it is given.
const QString MsgNeedSemicolonOrEnd = QStringLiteral("Need \";\" or \"end\" here");
const QString MsgNeedThen = QStringLiteral("Need \"then\" here");
const QString MsgNeedSemicolonOrUntil = QStringLiteral("Need \";\" or \"until\" here");
const QString MsgNeedDo = QStringLiteral("Need \"do\" here");
const QString MsgNeedTo = QStringLiteral("Need \"to\" here");
const QString MsgGotoNumber = QStringLiteral("\"goto\" label must be a number");
const QString MsgNeedAssign = QStringLiteral("Need \":=\" here");
const QString MsgNeedParen = QStringLiteral("Need \")\" here");
const QString MsgNeedBracket = QStringLiteral("Need \"]\" here");
const QString MsgNeedCommaOrParen = QStringLiteral("Need \",\" or \")\" here");

bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

bool IsNameStart(QChar C)
{
    return C.isLetter() || C == u'_';
}

bool IsNameChar(QChar C)
{
    // Dots count as name characters, so a dotted name is read as one variable or function name.
    return C.isLetterOrNumber() || C == u'.' || C == u'_';
}

QString BlankTarget()
{
    // Two blanks reserve the two target characters of a jump line until Patch overwrites them.
    return QStringLiteral("  ");
}

// One compilation: the buffer with comments cut out, the position, the lines
// produced so far and the label table. Lives only inside CompileScript.
class TScriptCompiler
{
public:
    // Only references are kept, so Source, Parser and Errors must outlive the compiler; messages
    // go straight into Errors.
    TScriptCompiler(const QStringList& Source, const TfrParser& Parser, QStringList& Errors)
        : FSource(Source), FParser(Parser), FErrors(Errors)
    {
    }

    QStringList Compile();

private:
    // Start is the buffer position where a comment was removed and Length is the number of raw
    // characters removed; ErrorText adds these back to map a buffer position to the source.
    struct TCut
    {
        int Start;
        int Length;
    };
    // Text is the label's digits with their colon, cut to MaxLabelLength; Line is the index the
    // labelled statement's first line gets.
    struct TLabel
    {
        QString Text;
        int Line;
    };

    void BuildBuffer();
    bool CheckSize();

    // Returns NUL past the end, so lookahead loops stop there without their own bounds checks;
    // BuildBuffer turns real NULs into blanks, so NUL only ever means the end.
    QChar At(int P) const { return P < FBuf.size() ? FBuf[P] : QChar(0); }
    void SkipBlanks();
    QString GetToken();
    bool TakeOperator(std::initializer_list<QStringView> Ops);
    bool WordAt(int P, QStringView Word) const;
    bool VariableAhead() const;

    void Error(int Pos, const QString& Message);
    QString ErrorText(int Pos, const QString& Message) const;
    int AddLine(const QString& Line, int Pos);
    int AddJump(ushort Kind, const QString& Target, const QString& Text, int Pos);
    void Patch(int Line, int Target);

    void Statement(int Depth);
    bool LabelStatement(int Depth);
    void SimpleStatement(int Depth);
    void CallStatement(int Depth);
    void Compound(int Depth);
    int Condition(int Depth, QStringView Keyword, const QString& Missing);
    void IfStatement(int Depth);
    void RepeatStatement(int Depth);
    void WhileStatement(int Depth);
    void ForStatement(int Depth);
    void GotoStatement();
    bool ReadVariable(int Depth, QString& Name, QString& Index, bool& HasIndex);

    void Expression(int Depth);
    void SimpleExpression(int Depth);
    void Term(int Depth);
    void Factor(int Depth);
    void FunctionArguments(int Depth);

    void SecondPass();
    QString ConvertLine(const QString& Line) const;

    const QStringList& FSource;
    const TfrParser& FParser;
    QStringList& FErrors;
    QString FBuf;
    QList<TCut> FCuts;
    int FCur = 0;
    int FTokenStart = 0;
    bool FError = false;
    QStringList FLines;
    // Parallel to FLines: the buffer position each line was emitted from, used to place
    // second-pass errors.
    QList<int> FLinePos;
    // Indexes of lines emitted by goto, whose target characters hold label digits until
    // SecondPass; other jump lines already hold encoded targets.
    QSet<int> FGotoLines;
    QList<TLabel> FLabels;
};

// ---------------------------------------------------------------- buffer

// Joins the lines, each ended by CR, tabs as blanks, and cuts out comments
// outside quoted text, remembering each cut to map positions back.
void TScriptCompiler::BuildBuffer()
{
    QString Raw;
    for (const QString& Line : FSource)
        Raw += Line + u'\r';
    for (QChar& C : Raw)
        if (C == u'\t' || C == QChar(0))
            C = u' ';
    FBuf.reserve(Raw.size());
    bool InQuotes = false;
    int I = 0;
    const int N = int(Raw.size());
    while (I < N) {
        const QChar C = Raw[I];
        if (C == u'\r') {
            InQuotes = false; // a quoted string never spans lines
        } else if (C == u'\'') {
            // A doubled quote inside a string toggles twice, so 'it''s' leaves the scan outside
            // quotes only after its last quote.
            InQuotes = !InQuotes;
        } else if (!InQuotes && (C == u'{' || (C == u'/' && I + 1 < N && Raw[I + 1] == u'/'))) {
            int End = 0;
            if (C == u'{') {
                // A brace comment may span lines; with no closing brace the rest of the text is
                // cut.
                const int Close = int(Raw.indexOf(u'}', I));
                End = Close < 0 ? N : Close + 1;
            } else {
                const int Cr = int(Raw.indexOf(u'\r', I));
                // A "//" comment stops before the CR, so the line end stays in the buffer.
                End = Cr < 0 ? N : Cr;
            }
            // Start is the buffer length at the cut, i.e. where the removed text would have stood.
            FCuts.append(TCut{int(FBuf.size()), End - I});
            I = End;
            continue;
        }
        FBuf += C;
        ++I;
    }
}

bool TScriptCompiler::CheckSize()
{
    qsizetype Bytes = 0;
    for (int L = 0; L < FSource.size(); ++L) {
        // Counts the GBK byte length of each line plus one for its end; for example 400 lines of
        // 79 bytes reach 32000 on the 400th line, which is reported at column 1.
        Bytes += GbkLength(FSource[L]) + 1;
        if (Bytes >= MaxScriptBytes) {
            FErrors.append(QStringLiteral("Line %1/1: Script is too long").arg(L + 1));
            FError = true;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- tokens

void TScriptCompiler::SkipBlanks()
{
    while (FCur < FBuf.size() && FBuf[FCur].unicode() <= ' ')
        ++FCur;
}

// Tokens are runs of characters above blank, upper-cased; an empty token is
// one blank. FTokenStart keeps where it began, to unread it or report there.
QString TScriptCompiler::GetToken()
{
    SkipBlanks();
    FTokenStart = FCur;
    while (FCur < FBuf.size() && FBuf[FCur].unicode() > ' ')
        ++FCur;
    if (FCur == FTokenStart)
        return QStringLiteral(" ");
    // Because a token runs to the next blank, punctuation stays attached, e.g. "END;" or ":=1";
    // callers compare prefixes and reset FCur from FTokenStart.
    return UpperCase(FBuf.mid(FTokenStart, FCur - FTokenStart));
}

// After a complete operand: takes the first of Ops that the next token begins
// with, else leaves the position right after the operand.
bool TScriptCompiler::TakeOperator(std::initializer_list<QStringView> Ops)
{
    const int Save = FCur;
    SkipBlanks();
    for (QStringView Op : Ops) {
        // The order of Ops matters: with ">=" listed before ">", "a>=b" takes ">=", whereas ">"
        // first would leave "=b" as the next operand.
        if (QStringView(FBuf).mid(FCur, Op.size()).compare(Op, Qt::CaseInsensitive) == 0) {
            FCur += int(Op.size());
            return true;
        }
    }
    FCur = Save;
    return false;
}

bool TScriptCompiler::WordAt(int P, QStringView Word) const
{
    // The word matches only when no name character follows, so "NOTE" is not taken as NOT.
    return QStringView(FBuf).mid(P, Word.size()).compare(Word, Qt::CaseInsensitive) == 0
        && !IsNameChar(At(P + int(Word.size())));
}

// A name that is not directly followed by "(".
bool TScriptCompiler::VariableAhead() const
{
    int P = FCur;
    if (!IsNameStart(At(P)))
        return false;
    while (IsNameChar(At(P)))
        ++P;
    // Only the character right after the name counts: "f(x)" is a call, while "f (x)" reads as a
    // variable.
    return At(P) != u'(';
}

// ---------------------------------------------------------------- output

QString TScriptCompiler::ErrorText(int Pos, const QString& Message) const
{
    // Starts at the next visible character, so a message points at the offending text rather than
    // at the blanks before it.
    while (Pos < FBuf.size() && FBuf[Pos].unicode() <= ' ')
        ++Pos;
    int P = Pos;
    // Every cut made at or before Pos lies before it in the raw text, so its length is added back.
    for (const TCut& Cut : FCuts)
        if (Cut.Start <= Pos)
            P += Cut.Length;
    ++P;
    int Before = 0;
    int Line = 0;
    for (; Line < FSource.size(); ++Line) {
        const int Length = int(FSource[Line].size()) + 1;
        if (Before + Length >= P || Line == FSource.size() - 1)
            break;
        Before += Length;
    }
    // Past the last line (the end of the text) is the end of the last line.
    const int Column = Line < FSource.size() ? std::min(P - Before, int(FSource[Line].size()) + 1) : 1;
    return QStringLiteral("Line %1/%2: %3").arg(Line + 1).arg(Column).arg(Message);
}

// Only the first problem is reported: the enclosing compilers stop on it.
void TScriptCompiler::Error(int Pos, const QString& Message)
{
    if (FError)
        return;
    FError = true;
    FErrors.append(ErrorText(Pos, Message));
}

int TScriptCompiler::AddLine(const QString& Line, int Pos)
{
    // Past the limit nothing is appended and the last existing index (-1 if none) is returned;
    // Patch ignores -1. The limit keeps every index within 16 bits.
    if (FLines.size() >= MaxLines) {
        Error(Pos, QStringLiteral("Script is too long"));
        return int(FLines.size()) - 1;
    }
    FLines.append(Line);
    FLinePos.append(Pos);
    return int(FLines.size()) - 1;
}

int TScriptCompiler::AddJump(ushort Kind, const QString& Target, const QString& Text, int Pos)
{
    // The line is the kind character, two target characters, then the text.
    return AddLine(QChar(Kind) + Target + Text, Pos);
}

void TScriptCompiler::Patch(int Line, int Target)
{
    if (Line < 0 || Line >= FLines.size())
        return;
    // Writes the low character at position 1 and the high one at position 2, the layout
    // DecodeLineIndex reads.
    const QString Index = TfrInterpretator::EncodeLineIndex(Target);
    FLines[Line][1] = Index[0];
    FLines[Line][2] = Index[1];
}

// ---------------------------------------------------------------- statements

void TScriptCompiler::Statement(int Depth)
{
    // After an error every call returns at once, so the whole recursive parse unwinds without
    // emitting more.
    if (FError)
        return;
    if (Depth > MaxNesting) {
        Error(FCur, QStringLiteral("Statements are nested too deeply"));
        return;
    }
    // A keyword is recognised only when the token is exactly that word.
    const QString Token = GetToken();
    if (Token == u"BEGIN")
        Compound(Depth);
    else if (Token == u"IF")
        IfStatement(Depth);
    else if (Token == u"REPEAT")
        RepeatStatement(Depth);
    else if (Token == u"WHILE")
        WhileStatement(Depth);
    else if (Token == u"FOR")
        ForStatement(Depth);
    else if (Token == u"GOTO")
        GotoStatement();
    else {
        // END, END; and UNTIL end an empty statement; they belong to the caller.
        FCur = FTokenStart;
        if (Token == u"END" || Token == u"END;" || Token == u"UNTIL")
            return;
        if (LabelStatement(Depth))
            return;
        if (VariableAhead())
            SimpleStatement(Depth);
        else
            CallStatement(Depth);
    }
}

bool TScriptCompiler::LabelStatement(int Depth)
{
    // A label is digits followed directly by ":", e.g. "10:"; the colon is kept in its text.
    int P = FCur;
    while (IsDigit(At(P)))
        ++P;
    if (P == FCur || At(P) != u':')
        return false;
    const QString Text = FBuf.mid(FCur, P + 1 - FCur).left(MaxLabelLength);
    bool Known = false;
    // A repeated label keeps the line recorded for its first definition.
    for (const TLabel& Label : FLabels)
        Known = Known || Label.Text == Text;
    if (!Known) {
        if (FLabels.size() >= MaxLabels) {
            Error(FCur, QStringLiteral("Too many labels"));
            return true;
        }
        // The current line count is the index the labelled statement's first line will get.
        FLabels.append(TLabel{Text, int(FLines.size())});
    }
    FCur = P + 1;
    Statement(Depth + 1);
    return true;
}

bool TScriptCompiler::ReadVariable(int Depth, QString& Name, QString& Index, bool& HasIndex)
{
    // Reads name characters from FCur without skipping blanks; callers place FCur on the name.
    const int Start = FCur;
    while (IsNameChar(At(FCur)))
        ++FCur;
    Name = FBuf.mid(Start, FCur - Start);
    HasIndex = false;
    if (At(FCur) != u'[')
        return true;
    ++FCur;
    const int IndexStart = FCur;
    Expression(Depth + 1);
    if (FError)
        return false;
    SkipBlanks();
    if (At(FCur) != u']') {
        Error(FCur, MsgNeedBracket);
        return false;
    }
    // The index text excludes the brackets; it is kept raw and converted with the rest of the line
    // later.
    Index = FBuf.mid(IndexStart, FCur - IndexStart);
    HasIndex = true;
    ++FCur;
    return true;
}

void TScriptCompiler::SimpleStatement(int Depth)
{
    const int Start = FCur;
    QString Name, Index;
    bool HasIndex = false;
    if (!ReadVariable(Depth, Name, Index, HasIndex))
        return;
    const QString VarText = FBuf.mid(Start, FCur - Start);
    const QString Token = GetToken();
    if (Token.startsWith(u';') || Token == u"END" || Token == u"END;" || Token == u"ELSE") {
        // A bare name is a procedure call with the argument 0 ("exit" ends a run).
        FCur = FTokenStart;
        AddLine(QChar(lkCall) + VarText.trimmed() + QStringLiteral("(0)"), Start);
        return;
    }
    if (!Token.startsWith(QStringLiteral(":="))) {
        Error(FTokenStart, MsgNeedAssign);
        return;
    }
    // ReadVariable stops at ':', so the value is read right after ":=" even when it touches it, as
    // in "x:=1".
    FCur = FTokenStart + 2;
    const int ValueStart = FCur;
    Expression(Depth + 1);
    if (FError)
        return;
    const QString Value = FBuf.mid(ValueStart, FCur - ValueStart);
    // An indexed assignment becomes a call, e.g. "a[i+1] := 5" gives "SETARRAY(a, i+1, 5)".
    if (HasIndex)
        AddLine(QChar(lkCall) + QStringLiteral("SETARRAY(") + Name + QStringLiteral(", ") + Index.trimmed()
                    + QStringLiteral(", ") + Value.trimmed() + u')',
                Start);
    else
        AddLine(Name + u' ' + Value, Start);
}

void TScriptCompiler::CallStatement(int Depth)
{
    const int Start = FCur;
    // Any expression is accepted here as a call; what it calls is checked only at run time.
    Expression(Depth + 1);
    if (FError)
        return;
    // An empty statement, too, is a call line: its text is simply empty.
    AddLine(QChar(lkCall) + FBuf.mid(Start, FCur - Start).trimmed(), Start);
}

void TScriptCompiler::Compound(int Depth)
{
    QString Token;
    for (;;) {
        // An empty statement before END is allowed: in "begin a; end" the statement after ";" sees
        // END and emits nothing.
        Statement(Depth + 1);
        if (FError)
            return;
        Token = GetToken();
        if (!Token.startsWith(u';'))
            break;
        FCur = FTokenStart + 1;
    }
    if (Token == u"END" || Token == u"END;")
        FCur = FTokenStart + 3; // a ";" after "end" is the enclosing list's
    else
        Error(FTokenStart, MsgNeedSemicolonOrEnd);
}

// A condition and the keyword after it: a conditional jump whose target is
// patched later; -1 after an error.
int TScriptCompiler::Condition(int Depth, QStringView Keyword, const QString& Missing)
{
    const int Start = FCur;
    Expression(Depth + 1);
    if (FError)
        return -1;
    // The line is emitted before the keyword is checked; at run time it jumps when the condition
    // evaluates to 0.
    const int CondLine = AddJump(lkCondJump, BlankTarget(), FBuf.mid(Start, FCur - Start), Start);
    if (GetToken() != Keyword) {
        Error(FTokenStart, Missing);
        return -1;
    }
    return CondLine;
}

void TScriptCompiler::IfStatement(int Depth)
{
    const int CondLine = Condition(Depth, u"THEN", MsgNeedThen);
    if (CondLine < 0)
        return;
    Statement(Depth + 1);
    if (FError)
        return;
    if (GetToken() == u"ELSE") {
        // Layout for "if a then b else c": 0 condition, 1 b, 2 jump, 3 c; the condition jumps to 3
        // and the jump after b goes to 4.
        const int JumpLine = AddJump(lkJump, BlankTarget(), QString(), FTokenStart);
        Patch(CondLine, int(FLines.size()));
        Statement(Depth + 1);
        if (FError)
            return;
        Patch(JumpLine, int(FLines.size()));
    } else {
        Patch(CondLine, int(FLines.size()));
        // Without ELSE the token is unread, so the enclosing list sees it.
        FCur = FTokenStart;
    }
}

void TScriptCompiler::RepeatStatement(int Depth)
{
    // The body starts at First; the final conditional jump returns there while the UNTIL condition
    // evaluates to 0.
    const int First = int(FLines.size());
    for (;;) {
        Statement(Depth + 1);
        if (FError)
            return;
        const QString Token = GetToken();
        if (Token == u"UNTIL")
            break;
        if (!Token.startsWith(u';')) {
            Error(FTokenStart, MsgNeedSemicolonOrUntil);
            return;
        }
        FCur = FTokenStart + 1;
    }
    const int Start = FCur;
    Expression(Depth + 1);
    if (FError)
        return;
    AddJump(lkCondJump, TfrInterpretator::EncodeLineIndex(First), FBuf.mid(Start, FCur - Start), Start);
}

void TScriptCompiler::WhileStatement(int Depth)
{
    // First is the condition line itself; for "while a do b": 0 condition jumping to 3, 1 b, 2
    // jump back to 0.
    const int First = int(FLines.size());
    const int Start = FCur;
    const int CondLine = Condition(Depth, u"DO", MsgNeedDo);
    if (CondLine < 0)
        return;
    Statement(Depth + 1);
    if (FError)
        return;
    AddJump(lkJump, TfrInterpretator::EncodeLineIndex(First), QString(), Start);
    Patch(CondLine, int(FLines.size()));
}

void TScriptCompiler::ForStatement(int Depth)
{
    SkipBlanks();
    const int Start = FCur;
    QString Name, Index;
    bool HasIndex = false;
    if (!ReadVariable(Depth, Name, Index, HasIndex))
        return;
    if (!GetToken().startsWith(QStringLiteral(":="))) {
        Error(FTokenStart, MsgNeedAssign);
        return;
    }
    // The loop variable as written before ":=", trailing blanks included.
    const QString Var = FBuf.mid(Start, FTokenStart - Start);
    FCur = FTokenStart + 2;
    const int ValueStart = FCur;
    Expression(Depth + 1);
    if (FError)
        return;
    // Initial assignment; the bound is not stored but re-evaluated by the condition on every pass.
    AddLine(Name + u' ' + FBuf.mid(ValueStart, FCur - ValueStart), Start);
    if (GetToken() != u"TO") {
        Error(FTokenStart, MsgNeedTo);
        return;
    }
    const int BoundStart = FCur;
    Expression(Depth + 1);
    if (FError)
        return;
    const QString Bound = FBuf.mid(BoundStart, FCur - BoundStart);
    // For "for i := 1 to 3 do s := s + i": 0 init, 1 condition jumping to 5, 2 body, 3 increment,
    // 4 jump back to 1.
    const int CondLine = AddJump(lkCondJump, BlankTarget(), Var + QStringLiteral("<=") + Bound, BoundStart);
    if (GetToken() != u"DO") {
        Error(FTokenStart, MsgNeedDo);
        return;
    }
    Statement(Depth + 1);
    if (FError)
        return;
    AddLine(Var + u' ' + Var + QStringLiteral("+1"), Start);
    AddJump(lkJump, TfrInterpretator::EncodeLineIndex(CondLine), QString(), Start);
    Patch(CondLine, int(FLines.size()));
}

void TScriptCompiler::GotoStatement()
{
    SkipBlanks();
    const int Start = FCur;
    // Only digits are read; the label text is resolved against FLabels in SecondPass.
    while (IsDigit(At(FCur)))
        ++FCur;
    const QString Digits = FBuf.mid(Start, FCur - Start);
    if (Digits.isEmpty())
        Error(Start, MsgGotoNumber);
    // The label's digits stand in for the target until the second pass.
    FGotoLines.insert(AddLine(QChar(lkJump) + Digits, Start));
}

// ---------------------------------------------------------------- expressions
// Checked here, translated to postfix in the second pass.

void TScriptCompiler::Expression(int Depth)
{
    SimpleExpression(Depth);
    if (FError)
        return;
    // At most one comparison per expression; it binds more loosely than +, - and OR, which bind
    // more loosely than *, /, AND and MOD.
    if (TakeOperator({u">=", u"<=", u"<>", u">", u"<", u"="}))
        SimpleExpression(Depth);
}

void TScriptCompiler::SimpleExpression(int Depth)
{
    Term(Depth);
    while (!FError && TakeOperator({u"+", u"-", u"OR"}))
        Term(Depth);
}

void TScriptCompiler::Term(int Depth)
{
    Factor(Depth);
    while (!FError && TakeOperator({u"*", u"/", u"AND", u"MOD"}))
        Factor(Depth);
}

void TScriptCompiler::Factor(int Depth)
{
    if (Depth > MaxNesting) {
        Error(FCur, QStringLiteral("Expression is nested too deeply"));
        return;
    }
    SkipBlanks();
    const QChar C = At(FCur);
    // A parenthesised expression restarts at the lowest precedence level.
    if (C == u'(') {
        ++FCur;
        Expression(Depth + 1);
        if (FError)
            return;
        SkipBlanks();
        if (At(FCur) != u')') {
            Error(FCur, MsgNeedParen);
            return;
        }
        ++FCur;
    } else if (C == u'[') {
        int Open = 0, Close = 0;
        // Bracketed text is taken whole as one operand without checking its inside; Close at or
        // past the buffer end counts as unclosed.
        GetBracketedText(FBuf, FCur, Open, Close);
        if (Close >= FBuf.size()) {
            Error(FCur, MsgNeedBracket);
            return;
        }
        FCur = Close + 1;
    } else if (C == u'+' || C == u'-') {
        // A sign applies to a full Expression, so in "-a + b" the operand read after the sign is
        // "a + b".
        ++FCur;
        Expression(Depth + 1);
    } else if (WordAt(FCur, u"NOT")) {
        FCur += 3;
        Expression(Depth + 1);
    } else if (IsNameStart(C)) {
        while (IsNameChar(At(FCur)))
            ++FCur;
        if (At(FCur) == u'(') {
            FunctionArguments(Depth + 1);
        } else if (At(FCur) == u'[') {
            ++FCur;
            Expression(Depth + 1);
            if (FError)
                return;
            SkipBlanks();
            if (At(FCur) != u']') {
                Error(FCur, MsgNeedBracket);
                return;
            }
            ++FCur;
        }
    } else if (IsDigit(C)) {
        while (IsDigit(At(FCur)))
            ++FCur;
        if (At(FCur) == u'.') {
            ++FCur;
            while (IsDigit(At(FCur)))
                ++FCur;
        }
    } else if (C == u'\'') {
        ReadQuotedString(FBuf, FCur);
    }
    // Anything else is no operand; the caller's next token tells what is wrong.
}

void TScriptCompiler::FunctionArguments(int Depth)
{
    ++FCur; // "("
    SkipBlanks();
    if (At(FCur) == u')') {
        ++FCur;
        return;
    }
    for (;;) {
        // Depth was already raised by Factor; the number of arguments is not checked here.
        Expression(Depth);
        if (FError)
            return;
        SkipBlanks();
        if (At(FCur) == u',') {
            ++FCur;
        } else if (At(FCur) == u')') {
            ++FCur;
            return;
        } else {
            Error(FCur, MsgNeedCommaOrParen);
            return;
        }
    }
}

// ---------------------------------------------------------------- second pass

QString TScriptCompiler::ConvertLine(const QString& Line) const
{
    const ushort Kind = Line.isEmpty() ? 0 : Line[0].unicode();
    if (Kind == lkCondJump)
        return Line.left(3) + FParser.ConvertToPostfix(Line.mid(3));
    if (Kind == lkCall)
        return Line.left(1) + FParser.ConvertToPostfix(Line.mid(1));
    // Assignment: the target word and the blank after it stay as written.
    int P = 0;
    const int N = int(Line.size());
    while (P < N && Line[P].unicode() <= ' ')
        ++P;
    while (P < N && Line[P].unicode() > ' ')
        ++P;
    // Keep covers the target word and the one blank after it; e.g. "x  y + 1" keeps "x " and
    // converts " y + 1".
    const int Keep = std::min(P + 1, N);
    return Line.left(Keep) + FParser.ConvertToPostfix(Line.mid(Keep));
}

void TScriptCompiler::SecondPass()
{
    // Taken before the loop, so an undefined label is not reported once compilation has already
    // failed.
    const bool Reported = FError;
    for (int I = 0; I < FLines.size(); ++I) {
        QString& Line = FLines[I];
        if (Line.isEmpty())
            continue;
        if (Line[0].unicode() == lkJump) {
            if (!FGotoLines.contains(I))
                continue;
            // Labels are kept cut to their stored length; so is the goto's text.
            const QString Wanted = (Line.mid(1) + u':').left(MaxLabelLength);
            bool Found = false;
            for (const TLabel& Label : FLabels) {
                if (Label.Text == Wanted) {
                    Line = QChar(lkJump) + TfrInterpretator::EncodeLineIndex(Label.Line) + Line.mid(3);
                    Found = true;
                    break;
                }
            }
            // A jump to nowhere would run on into whatever its digits encode.
            if (!Found && Line.size() > 1 && !Reported) {
                FErrors.append(ErrorText(FLinePos[I],
                                         QStringLiteral("Label \"%1\" is not defined").arg(Line.mid(1))));
                FError = true;
            }
            continue;
        }
        // ConvertToPostfix may throw; the message is placed at the line's source position and the
        // line is left unconverted.
        try {
            Line = ConvertLine(Line);
        } catch (const Exception& E) {
            if (!FError) {
                FErrors.append(ErrorText(FLinePos[I], E.Message()));
                FError = true;
            }
        }
    }
}

QStringList TScriptCompiler::Compile()
{
    if (!CheckSize())
        return {};
    BuildBuffer();
    // The whole script is parsed as one statement at depth 0.
    Statement(0);
    if (!FError) {
        // The top level is one statement; more text would be silently lost.
        SkipBlanks();
        while (At(FCur) == u';') {
            ++FCur;
            SkipBlanks();
        }
        if (FCur < FBuf.size())
            Error(FCur, QStringLiteral("Unexpected text here; several statements need \"begin\" and \"end\""));
    }
    FBuf.clear();
    SecondPass();
    // Lines are returned even after an error, whatever was emitted and converted so far.
    return FLines;
}

} // namespace

// ---------------------------------------------------------------- TfrInterpretator

TfrInterpretator::TfrInterpretator() : FParser(std::make_unique<TfrParser>())
{
    // Routes the parser's callbacks to the virtual methods, so a subclass receives the names and
    // calls met while evaluating expressions.
    FParser->OnGetValue = [this](TfrParser*, const QString& Name, Variant& Value) { GetValue(Name, Value); };
    FParser->OnFunction = [this](TfrParser*, const QString& Name, const Variant& P1, const Variant& P2,
                                 const Variant& P3, Variant& Value) { DoFunction(Name, P1, P2, P3, Value); };
}

TfrInterpretator::~TfrInterpretator() = default;

// The base lookup leaves Value as it was given.
void TfrInterpretator::GetValue(const QString&, Variant&) {}

void TfrInterpretator::SetValue(const QString&, const Variant&) {}

void TfrInterpretator::DoFunction(const QString&, const Variant&, const Variant&, const Variant&, Variant&) {}

bool TfrInterpretator::Terminated()
{
    // The base never stops a run.
    return false;
}

QString TfrInterpretator::EncodeLineIndex(int Index)
{
    // Clamped to 0..65535, low byte first; e.g. 300 gives characters 44 and 1.
    const int I = std::clamp(Index, 0, 0xFFFF);
    return QString(QChar(ushort(I & 0xFF))) + QChar(ushort(I >> 8));
}

int TfrInterpretator::DecodeLineIndex(const QString& Line)
{
    // Lines too short to hold a target give -1, which RunScript treats as the end of the run.
    if (Line.size() < 3)
        return -1;
    return (Line[1].unicode() & 0xFF) | ((Line[2].unicode() & 0xFF) << 8);
}

QString TfrInterpretator::AssignedName(const QString& Line)
{
    if (Line.isEmpty() || Line[0].unicode() == lkCondJump || Line[0].unicode() == lkJump ||
        Line[0].unicode() == lkCall)
        return QString();
    int P = 0;
    // An assignment line starts directly with the name, so everything up to the first blank is the
    // target; "x  ..." gives "x".
    while (P < Line.size() && Line[P].unicode() > ' ')
        ++P;
    return Line.left(P);
}

void TfrInterpretator::CompileScript(const TStrings& Source, TStrings& Compiled, TStrings& Errors)
{
    // The source is copied before Compiled is cleared, which is why both may be the same list.
    const QStringList Lines = Source.ToStringList();
    Compiled.Clear();
    Errors.Clear();
    QStringList ErrorLines;
    TScriptCompiler Compiler(Lines, *FParser, ErrorLines);
    const QStringList Result = Compiler.Compile();
    Compiled.BeginUpdate();
    for (const QString& Line : Result)
        Compiled.Add(Line);
    Compiled.EndUpdate();
    for (const QString& Line : ErrorLines)
        Errors.Add(Line);
}

void TfrInterpretator::RunScript(const TStrings& Compiled)
{
    const int Count = Compiled.Count();
    int I = 0;
    while (I < Count) {
        const QString Line = Compiled.Strings(I);
        if (Line.isEmpty()) {
            ++I;
            continue;
        }
        int Next = I + 1;
        switch (Line[0].unicode()) {
        case lkCondJump: {
            const Variant Condition = FParser->EvaluatePostfix(Line.mid(3));
            // Only a condition equal to 0 takes the jump; any other value falls through to the
            // next line.
            if (VarEquals(Condition, Variant(0)))
                Next = DecodeLineIndex(Line);
            break;
        }
        case lkJump:
            Next = DecodeLineIndex(Line);
            break;
        case lkCall: {
            const QString Call = Line.mid(1);
            // A call whose text, upper-cased, equals EXIT(0) ends the run without being evaluated.
            if (UpperCase(Call) == QLatin1String("EXIT(0)"))
                return;
            FParser->EvaluatePostfix(Call);
            break;
        }
        default: {
            const QString Name = AssignedName(Line);
            // The value text begins after the target name and its one blank.
            const Variant Value = FParser->EvaluatePostfix(Line.mid(Name.size() + 1));
            SetValue(Name, Value);
            break;
        }
        }
        // A damaged jump line without its target ends the run.
        if (Next < 0)
            return;
        // Only jumps back to this line or an earlier one ask Terminated, so straight-line code
        // never calls it.
        if (Next <= I && Terminated())
            return;
        I = Next;
    }
}

void TfrInterpretator::SplitExpressions(const TStrings& Compiled, const TStrings& MatchNames, TStrings& SplitTo,
                                        const TfrVariables* Variables)
{
    TfrFunctionSplitter Splitter(&MatchNames, &SplitTo, Variables);
    for (int I = 0; I < Compiled.Count(); ++I) {
        const QString Line = Compiled.Strings(I);
        if (Line.isEmpty())
            continue;
        switch (Line[0].unicode()) {
        case lkCondJump:
            // The same offsets as RunScript: kind plus target for conditional jumps, the kind
            // alone for calls.
            Splitter.Split(Line.mid(3));
            break;
        case lkJump:
            break; // nothing but a target
        case lkCall:
            Splitter.Split(Line.mid(1));
            break;
        default: {
            // Skips leading blanks and the target word, passing the value expression with its
            // leading blank.
            int P = 0;
            while (P < Line.size() && Line[P].unicode() <= ' ')
                ++P;
            while (P < Line.size() && Line[P].unicode() > ' ')
                ++P;
            Splitter.Split(Line.mid(P));
            break;
        }
        }
    }
}
