#include "Worksheet.h"

#include <variant>

namespace {

// A sheet as sections of lines and tables, written out in one of the formats.
struct TSheetTable {
    QStringList Header;
    std::vector<QStringList> Rows;
};
using TSheetItem = std::variant<QString, TSheetTable>;
struct TSheetSection {
    QString Title;
    std::vector<TSheetItem> Items;
};

const QString Blank = QStringLiteral("______");

QString Dec(const TLongInteger& Value) { return QString::fromStdString(Value.ToString10()); }

// Writes the answers of the sheet, or blanks in their place.
class TSheetWriter {
public:
    TSheetWriter(const TTextLookup& Text, bool BlankAnswers) : FText(Text), FBlank(BlankAnswers) {}

    QString Tr(const char* Key) const { return FText(Key); }
    QString Answer(const TLongInteger& Value) const { return FBlank ? Blank : Dec(Value); }
    QString Given(const TLongInteger& Value) const { return Dec(Value); }
    QString Pick(bool IsGiven, const TLongInteger& Value) const {
        return IsGiven ? Given(Value) : Answer(Value);
    }
    bool BlankAnswers() const { return FBlank; }

private:
    const TTextLookup& FText;
    bool FBlank;
};

TSheetTable EuclidTableOf(const std::vector<TEuclidRow>& Rows, const TSheetWriter& W) {
    TSheetTable Table{
        {QStringLiteral("r"), QStringLiteral("q"), QStringLiteral("s"), QStringLiteral("t")}, {}};
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TEuclidRow& Row = Rows[i];
        // The start rows' S and T are given (1 0, 0 1), and so is E, the
        // second remainder; the modulus above it is an answer.
        const bool Start = i < 2;
        const bool LastRow = i + 1 == Rows.size();
        // A row's quotient gives the next remainder: none in the first and
        // the last row.
        Table.Rows.push_back({W.Pick(i == 1, Row.R),
                              i == 0 || LastRow ? QString() : W.Answer(Row.Q), W.Pick(Start, Row.S),
                              W.Pick(Start, Row.T)});
    }
    return Table;
}

TSheetSection KeySection(const TWorkKey& Key, const TSheetWriter& W) {
    const bool PGiven = Key.Entered != TKeyEntryKind::ModulusEAndD;
    const bool QGiven = Key.Entered == TKeyEntryKind::PrimesAndE;
    const bool NGiven = Key.Entered != TKeyEntryKind::PrimesAndE;
    TSheetSection Section{W.Tr("$WbSheetKey"), {}};
    auto& Items = Section.Items;
    Items.push_back(QStringLiteral("P = %1, Q = %2, E = %3")
                        .arg(W.Pick(PGiven, Key.P), W.Pick(QGiven, Key.Q), W.Given(Key.E)));
    Items.push_back(QStringLiteral("N = P × Q = %1").arg(W.Pick(NGiven, Key.N)));
    if (Key.DEntered) Items.push_back(QStringLiteral("D = %1").arg(W.Given(*Key.DEntered)));
    Items.push_back(QStringLiteral("φ(N) = (P − 1)(Q − 1) = %1").arg(W.Answer(Key.Phi)));
    Items.push_back(QStringLiteral("λ(N) = lcm(P − 1, Q − 1) = %1").arg(W.Answer(Key.Lambda)));
    const auto Euclid = [&](const char* TitleKey, const TLongInteger& Modulus,
                            const std::vector<TEuclidRow>& Rows) {
        Items.push_back(W.Tr(TitleKey).arg(W.Answer(Modulus), W.Given(Key.E)));
        if (Key.EuclidTooLong)
            Items.push_back(W.Tr("$WbSheetEuclidTooLong"));
        else
            Items.push_back(EuclidTableOf(Rows, W));
    };
    // D from the table: the T of the row with remainder 1, brought into
    // [0, modulus) when it is negative.
    const auto Inverse = [&](const QString& Name, const TLongInteger& Modulus,
                             const std::vector<TEuclidRow>& Rows, const TLongInteger& D) {
        QString Line = QStringLiteral("D = E⁻¹ mod %1 = ").arg(Name);
        if (!W.BlankAnswers() && Rows.size() >= 2 && !Rows[Rows.size() - 2].T.Symb())
            Line += QStringLiteral("%1 mod %2 = ").arg(Dec(Rows[Rows.size() - 2].T), Dec(Modulus));
        Items.push_back(Line + W.Answer(D));
    };
    Euclid("$WbSheetEuclidLambda", Key.Lambda, Key.EuclidLambda);
    Inverse(QStringLiteral("λ(N)"), Key.Lambda, Key.EuclidLambda, Key.DLambda);
    Euclid("$WbSheetEuclidPhi", Key.Phi, Key.EuclidPhi);
    Inverse(QStringLiteral("φ(N)"), Key.Phi, Key.EuclidPhi, Key.DPhi);
    Items.push_back(QStringLiteral("dP = D mod (P − 1) = %1").arg(W.Answer(Key.Crt.DP)));
    Items.push_back(QStringLiteral("dQ = D mod (Q − 1) = %1").arg(W.Answer(Key.Crt.DQ)));
    Items.push_back(QStringLiteral("qInv = Q⁻¹ mod P = %1").arg(W.Answer(Key.Crt.QInv)));
    return Section;
}

// The rows of a power, with its counts above them.
void AddPower(std::vector<TSheetItem>& Items, const TPowerSteps& Steps, const TSheetWriter& W) {
    Items.push_back(W.Tr("$WbSheetCounts")
                        .arg(Steps.Exponent.IsZero() ? 0 : Steps.Exponent.Digit())
                        .arg(W.BlankAnswers() ? Blank : QString::number(Steps.Squares))
                        .arg(W.BlankAnswers() ? Blank : QString::number(Steps.Multiplies)));
    TSheetTable Table{
        {W.Tr("$WbColBit"), W.Tr("$WbColSquare"), W.Tr("$WbColMultiply"), W.Tr("$WbColValue")}, {}};
    for (size_t i = 0; i < Steps.Rows.size(); ++i) {
        const TPowerRow& Row = Steps.Rows[i];
        if (Steps.RowsLeftOut != 0 && i == PowerEdgeRows)
            Table.Rows.push_back({W.Tr("$WbSheetRowsLeftOut").arg(Steps.RowsLeftOut), QString(),
                                  QString(), QString()});
        Table.Rows.push_back({QString::number(int(Row.Bit)), W.Answer(Row.Square),
                              Row.Multiply ? W.Answer(*Row.Multiply) : QStringLiteral("—"),
                              W.Answer(Row.Value)});
    }
    Items.push_back(std::move(Table));
}

std::vector<TSheetSection> BlockSections(const TBlockWorking& B, const TSheetWriter& W) {
    std::vector<TSheetSection> Sections;
    const QString C = W.Answer(B.Encrypt.Result);
    {
        TSheetSection S{W.Tr("$WbSheetEncrypt"), {}};
        S.Items.push_back(QStringLiteral("m = %1").arg(W.Given(B.M)));
        AddPower(S.Items, B.Encrypt, W);
        S.Items.push_back(QStringLiteral("c = m^E mod N = %1").arg(C));
        S.Items.push_back(W.Tr(StepSentenceKey(TStepSentence::Encrypt)));
        Sections.push_back(std::move(S));
    }
    {
        TSheetSection S{W.Tr("$WbSheetDecrypt"), {}};
        AddPower(S.Items, B.DecryptPlain, W);
        S.Items.push_back(
            QStringLiteral("m = c^D mod N = %1").arg(W.Answer(B.DecryptPlain.Result)));
        S.Items.push_back(W.Tr(StepSentenceKey(TStepSentence::DecryptPlain)));
        Sections.push_back(std::move(S));
    }
    {
        const TCrtSteps& R = B.DecryptPrimes;
        TSheetSection S{W.Tr("$WbSheetCrt"), {}};
        S.Items.push_back(QStringLiteral("c_p = c mod P = %1").arg(W.Answer(R.Cp)));
        S.Items.push_back(QStringLiteral("m_p = c_p^dP mod P = %1").arg(W.Answer(R.Mp)));
        S.Items.push_back(QStringLiteral("c_q = c mod Q = %1").arg(W.Answer(R.Cq)));
        S.Items.push_back(QStringLiteral("m_q = c_q^dQ mod Q = %1").arg(W.Answer(R.Mq)));
        S.Items.push_back(QStringLiteral("h = qInv · (m_p − m_q) mod P = %1").arg(W.Answer(R.H)));
        S.Items.push_back(QStringLiteral("m = m_q + h · Q = %1").arg(W.Answer(R.M)));
        S.Items.push_back(W.Tr(StepSentenceKey(TStepSentence::DecryptPrimes)));
        if (!W.BlankAnswers())
            S.Items.push_back(W.Tr(B.BothGiveM ? "$WbSheetBothGiveM" : "$WbSheetDiffer"));
        Sections.push_back(std::move(S));
    }
    {
        TSheetSection S{W.Tr("$WbSheetSign"), {}};
        AddPower(S.Items, B.Sign, W);
        S.Items.push_back(QStringLiteral("s = m^D mod N = %1").arg(W.Answer(B.Sign.Result)));
        S.Items.push_back(W.Tr(StepSentenceKey(TStepSentence::Sign)));
        Sections.push_back(std::move(S));
    }
    {
        TSheetSection S{W.Tr("$WbSheetVerify"), {}};
        AddPower(S.Items, B.Verify, W);
        S.Items.push_back(QStringLiteral("s^E mod N = %1").arg(W.Answer(B.Verify.Result)));
        S.Items.push_back(W.Tr(StepSentenceKey(TStepSentence::Verify)));
        if (!W.BlankAnswers())
            S.Items.push_back(W.Tr(B.SignatureHolds ? "$WbSheetHolds" : "$WbSheetFails"));
        Sections.push_back(std::move(S));
    }
    return Sections;
}

QString PlainTable(const TSheetTable& Table) {
    std::vector<qsizetype> Widths(Table.Header.size(), 0);
    const auto Measure = [&](const QStringList& Row) {
        for (qsizetype i = 0; i < Row.size(); ++i) Widths[i] = std::max(Widths[i], Row[i].size());
    };
    Measure(Table.Header);
    for (const QStringList& Row : Table.Rows) Measure(Row);
    const auto Line = [&](const QStringList& Row) {
        QString Text;
        for (qsizetype i = 0; i < Row.size(); ++i)
            Text += (i ? QStringLiteral("  ") : QString()) + Row[i].rightJustified(Widths[i]);
        return Text + QLatin1Char('\n');
    };
    QString Text = Line(Table.Header);
    for (const QStringList& Row : Table.Rows) Text += Line(Row);
    return Text;
}

QString MarkdownTable(const TSheetTable& Table) {
    const auto Line = [](const QStringList& Row) {
        return QStringLiteral("| ") + Row.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    QString Text = Line(Table.Header);
    QStringList Rule;
    for (qsizetype i = 0; i < Table.Header.size(); ++i) Rule << QStringLiteral("---:");
    Text += Line(Rule);
    for (const QStringList& Row : Table.Rows) Text += Line(Row);
    return Text;
}

QString HtmlTable(const TSheetTable& Table) {
    QString Text = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    for (const QString& Cell : Table.Header)
        Text += QStringLiteral("<th>%1</th>").arg(Cell.toHtmlEscaped());
    Text += QStringLiteral("</tr>\n");
    for (const QStringList& Row : Table.Rows) {
        Text += QStringLiteral("<tr>");
        for (const QString& Cell : Row)
            Text += QStringLiteral("<td align=\"right\">%1</td>").arg(Cell.toHtmlEscaped());
        Text += QStringLiteral("</tr>\n");
    }
    return Text + QStringLiteral("</table>\n");
}

// Markdown reads "_", "*" and "|" in a line as markup: escape them.
QString MarkdownLine(const QString& Line) {
    QString Text;
    for (QChar Ch : Line) {
        if (Ch == QLatin1Char('_') || Ch == QLatin1Char('*') || Ch == QLatin1Char('|') ||
            Ch == QLatin1Char('^'))
            Text += QLatin1Char('\\');
        Text += Ch;
    }
    return Text;
}

QString Render(const QString& Title, const std::vector<TSheetSection>& Sections,
               TWorksheetFormat Format) {
    QString Text;
    switch (Format) {
        case TWorksheetFormat::PlainText:
            Text = Title + QLatin1Char('\n') + QString(Title.size(), QLatin1Char('=')) +
                   QLatin1Char('\n');
            break;
        case TWorksheetFormat::Markdown:
            Text = QStringLiteral("# %1\n").arg(Title);
            break;
        case TWorksheetFormat::Html:
            Text = QStringLiteral("<html><body>\n<h1>%1</h1>\n").arg(Title.toHtmlEscaped());
            break;
    }
    for (const TSheetSection& Section : Sections) {
        switch (Format) {
            case TWorksheetFormat::PlainText:
                Text += QStringLiteral("\n%1\n%2\n")
                            .arg(Section.Title, QString(Section.Title.size(), QLatin1Char('-')));
                break;
            case TWorksheetFormat::Markdown:
                Text += QStringLiteral("\n## %1\n").arg(Section.Title);
                break;
            case TWorksheetFormat::Html:
                Text += QStringLiteral("<h2>%1</h2>\n").arg(Section.Title.toHtmlEscaped());
                break;
        }
        for (const TSheetItem& Item : Section.Items) {
            if (const QString* Line = std::get_if<QString>(&Item)) {
                switch (Format) {
                    case TWorksheetFormat::PlainText:
                        Text += *Line + QLatin1Char('\n');
                        break;
                    case TWorksheetFormat::Markdown:
                        Text += QLatin1Char('\n') + MarkdownLine(*Line) + QLatin1Char('\n');
                        break;
                    case TWorksheetFormat::Html:
                        Text += QStringLiteral("<p>%1</p>\n").arg(Line->toHtmlEscaped());
                        break;
                }
                continue;
            }
            const TSheetTable& Table = std::get<TSheetTable>(Item);
            switch (Format) {
                case TWorksheetFormat::PlainText:
                    Text += QLatin1Char('\n') + PlainTable(Table) + QLatin1Char('\n');
                    break;
                case TWorksheetFormat::Markdown:
                    Text += QLatin1Char('\n') + MarkdownTable(Table);
                    break;
                case TWorksheetFormat::Html:
                    Text += HtmlTable(Table);
                    break;
            }
        }
    }
    if (Format == TWorksheetFormat::Html) Text += QStringLiteral("</body></html>\n");
    return Text;
}

}  // namespace

QString WorksheetOf(const TTextLookup& Text, const TWorkKey& Key,
                    const std::optional<TBlockWorking>& Block, const TWorksheetOptions& Options) {
    const TSheetWriter Writer(Text, Options.BlankAnswers);
    std::vector<TSheetSection> Sections{KeySection(Key, Writer)};
    if (Block)
        for (TSheetSection& Section : BlockSections(*Block, Writer))
            Sections.push_back(std::move(Section));
    return Render(Text("$WbSheetTitle"), Sections, Options.Format);
}
