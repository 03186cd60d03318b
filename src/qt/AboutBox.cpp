/*
 * Builds the About box in two passes and shows it modally. The constructor lays out the widgets at
 * fixed places with stand-by texts; CreateInfoForm then puts in the real texts, measures them in
 * the labels' fonts and moves everything to the places the model works out from those sizes. The
 * order matters, since the measuring reads both text and font from the labels. ShowInfoForm owns
 * the form for as long as the modal call lasts.
 */
#include "qt/AboutBox.h"

#include "model/FormTable.h"
#include "qt/ApplicationShell.h"
#include "qt/IconImage.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace quorvale::qt {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without wrapping, the lines shown are just those of the text's own breaks, which is how
    // TextSize measures them.
    label->setWordWrap(false);
    // A label left to detect the format itself could take a text with tags in it for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label shows a carriage return, a line feed or both together as one line break.
QString LabelText(QString text)
{
    // The pair goes first: "A\r\nB" becomes "A\nB", whereas replacing the single carriage return
    // first would leave two line feeds and an empty line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The size of a label's text, all its lines, in the label's font.
model::TClientSize TextSize(const QLabel* label)
{
    // With no flags set, a line feed starts a new line in the measurement, so the width is that of
    // the widest line and the height covers them all.
    const QSize size = QFontMetrics(label->font()).size(0, label->text());
    return model::TClientSize{size.width(), size.height()};
}

QRect Rect(const model::TPlace& place) { return QRect(place.Left, place.Top, place.Width, place.Height); }

}  // namespace

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Info"));
    setFont(DesignFont());
    setFixedSize(265, 149);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    IconImage = new TIconImage(this);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->setGeometry(8, 8, 32, 32);

    ProgramLabel = MakeLabel(this, "ProgramLabel", QRect(40, 16, 217, 25));
    QFont programFont(QStringLiteral("Arial"));
    // A size in pixels, unlike one in points, does not change with the screen's resolution
    // setting.
    programFont.setPixelSize(19);
    programFont.setBold(true);
    ProgramLabel->setFont(programFont);
    ProgramLabel->setText(QStringLiteral("Application Title"));

    VersionLabel = MakeLabel(this, "VersionLabel", QRect(40, 48, 217, 19));
    CopyrightLabel = MakeLabel(this, "CopyrightLabel", QRect(40, 80, 217, 17));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(0, 112, 265, 2);

    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(100, 120, 73, 23);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Escape rejects the dialog and the close box closes it: the result is not used, so all are alike.
    OKButton->setFocus();
    CentreOnScreen(this);
}

std::unique_ptr<TInfoForm> CreateInfoForm(const QString& caption, const QString& program, const QString& version,
                                          const QString& copyright, const QByteArray& icon)
{
    // The form has no parent, so the unique_ptr is its only owner; the form in turn deletes its
    // child widgets.
    auto form = std::make_unique<TInfoForm>();
    form->setWindowTitle(caption);
    form->ProgramLabel->setText(LabelText(program));
    form->VersionLabel->setText(LabelText(version));
    form->CopyrightLabel->setText(LabelText(copyright));
    // The labels grow where their texts need it in the fonts this system has.
    const model::TInfoFormPlaces places = model::InfoFormPlaces(
        96, {TextSize(form->ProgramLabel), TextSize(form->VersionLabel), TextSize(form->CopyrightLabel)},
        copyright.contains(QLatin1Char('\r')));
    // Replaces the fixed size of 265 by 149 from the constructor.
    form->setFixedSize(places.Client.Width, places.Client.Height);
    form->IconImage->setGeometry(Rect(places.IconImage));
    form->ProgramLabel->setGeometry(Rect(places.ProgramLabel));
    form->VersionLabel->setGeometry(Rect(places.VersionLabel));
    form->CopyrightLabel->setGeometry(Rect(places.CopyrightLabel));
    form->Bevel1->setGeometry(Rect(places.Bevel1));
    form->OKButton->setGeometry(Rect(places.OKButton));
    // The constructor centred the box at its first size, so it has to be centred again at the new
    // one.
    CentreOnScreen(form.get());
    form->IconImage->setPixmap(CreateIconForDisplay(icon, 32));
    return form;
}

void ShowInfoForm(const QString& caption, const QString& program, const QString& version, const QString& copyright,
                  const QByteArray& icon)
{
    // The pointer frees the form after the modal call returns, so the form must not be given
    // Qt::WA_DeleteOnClose, which would delete it a second time.
    const std::unique_ptr<TInfoForm> form = CreateInfoForm(caption, program, version, copyright, icon);
    ExecModal(*form);
}

}  // namespace quorvale::qt
