/*
 * Turns an interaction request into a Qt dialog, and the dialog's result back into an answer. A
 * builder chosen by the request's kind returns the dialog together with a function that reads the
 * answer and a fixed answer for a dialog that goes away unanswered. The modal path waits in place
 * and deletes the dialog as it returns; the sheet path leaves the dialog open and hands its answer
 * to the main run loop. An answer function may read its dialog through a bare pointer, so both
 * paths call it only while the dialog exists. Context menus build no dialog here and go to
 * HostContextMenu.
 */
#include "host/qt/QtInteractionPresenter.h"

#include "host/qt/HostContextMenu.h"
#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/SavePanel.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

namespace host {

using platform::InteractionAnswer;
using platform::InteractionKind;
using platform::InteractionRequest;

namespace {

// The dialog made for a question, how its result reads as an answer (only
// while the dialog lives), and the answer when it goes away unanswered.
struct Shown {
    // Null for a kind that has no dialog; both callers then answer cancel.
    QDialog* dialog = nullptr;
    std::function<InteractionAnswer(int result)> answer;
    InteractionAnswer unanswered = InteractionAnswer::cancel();
};

// One hook for the whole process. It is returned by reference, so the setter assigns the same
// object that show() reads.
std::function<void(QDialog*)>& shownHook()
{
    static std::function<void(QDialog*)> hook;
    return hook;
}

// Keeps the order and the number of entries: alertDialog answers with a title's position in this
// list.
QStringList strings(const platform::Value& value)
{
    QStringList list;
    for (const platform::Value& v : value.array())
        list.append(v.string());
    return list;
}

// The number is cast unchecked. One that matches no named style leaves the switch and ends as a
// warning.
QMessageBox::Icon iconFor(int style)
{
    switch (platform::AlertStyle(style)) {
    case platform::AlertStyle::Informational:
        return QMessageBox::Information;
    case platform::AlertStyle::Critical:
        return QMessageBox::Critical;
    case platform::AlertStyle::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// The answer is the position of the clicked button in the request's list, not the code Qt passes
// to finished, which means nothing for custom buttons.
Shown alertDialog(const InteractionRequest& request, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(iconFor(request["alertStyle"].intValue()));
    box->setText(request["messageText"].string());
    box->setInformativeText(request["informativeText"].string());
    // An alert without titles gets a single OK, so buttons.front() below has an element to return.
    QStringList titles = strings(request["buttons"]);
    if (titles.isEmpty())
        titles.append(platform::localized(QStringLiteral("OK")));
    // The first button is the default and sits rightmost, the others follow
    // it to the left in the order they were added.
    std::vector<QPushButton*> buttons(size_t(titles.size()), nullptr);
    // Buttons are added last to first but stored under their own index. With Save, Cancel, Delete
    // the box receives Delete, Cancel, Save, and buttons[0] is still Save.
    for (qsizetype i = titles.size() - 1; i >= 0; --i)
        buttons[size_t(i)] = box->addButton(titles[i], QMessageBox::ActionRole);
    box->setDefaultButton(buttons.front());
    // The Cancel button is known only by its localized title. Delete, Cancel gives 1 and a lone
    // button gives 0. Yes, No stays at -1, and then no escape button is set.
    long cancelIndex = -1;
    const qsizetype cancel = titles.indexOf(platform::localized(QStringLiteral("Cancel")));
    if (cancel >= 0)
        cancelIndex = long(cancel);
    else if (titles.size() == 1)
        cancelIndex = 0;
    if (cancelIndex >= 0)
        box->setEscapeButton(buttons[size_t(cancelIndex)]);
    const InteractionAnswer unanswered = InteractionAnswer::button(cancelIndex >= 0 ? cancelIndex : 0);
    // The copied button pointers belong to the box, so this may run only while the box lives. A
    // box closed without a click on one of them gives the stored answer.
    auto answer = [box, buttons, unanswered](int) {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box->clickedButton() == buttons[i])
                return InteractionAnswer::button(long(i));
        return unanswered;
    };
    return {box, answer, unanswered};
}

// A glob that matches the extension in any case ("*.[oO][pP][mM][lL]"): a
// name in capitals still passes the panel.
QString anyCaseGlob(const QString& extension)
{
    QString glob = QStringLiteral("*.");
    for (const QChar c : extension) {
        const QChar lower = c.toLower(), upper = c.toUpper();
        // A character without case goes in as it is: "mp3" becomes "*.[mM][pP]3".
        if (lower == upper)
            glob += c;
        else
            glob += QLatin1Char('[') + lower + upper + QLatin1Char(']');
    }
    return glob;
}

// Makes one filter per type, labelled with its first extension in capitals. Types that yield opml
// and xml give three entries: all allowed files, OPML and XML. The combined one is put first,
// where the dialog starts; with a single type it would only repeat that type's filter, so it is
// left out.
QStringList nameFilters(const QStringList& allowedTypes)
{
    QStringList filters, all;
    for (const QString& type : allowedTypes) {
        QStringList globs;
        for (const QString& ext : platform::SavePanel::extensionsForType(type))
            if (!ext.isEmpty())
                globs.append(anyCaseGlob(ext));
        // A type without a usable extension adds no filter. If that holds for every type the list
        // stays empty and the caller leaves the dialog unfiltered.
        if (globs.isEmpty())
            continue;
        const QString label = platform::SavePanel::extensionsForType(type).value(0).toUpper();
        filters.append(QStringLiteral("%1 (%2)").arg(label, globs.join(QLatin1Char(' '))));
        all += globs;
    }
    if (filters.size() > 1)
        filters.prepend(QStringLiteral("%1 (%2)").arg(platform::localized(QStringLiteral("All allowed files")),
                                                        all.join(QLatin1Char(' '))));
    return filters;
}

Shown fileDialog(const InteractionRequest& request, QWidget* parent)
{
    const bool save = request.kind == InteractionKind::SavePanel;
    auto* dialog = new QFileDialog(parent);
    // Turned off before anything else is set, so the properties below act on Qt's own widgets.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the bracketed globs from anyCaseGlob out of the filter box, which then shows just the
    // label.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const QString title = request["title"].string();
    const QString message = request["message"].string();
    dialog->setWindowTitle(!title.isEmpty() ? title : message);
    if (const QString prompt = request["prompt"].string(); !prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, prompt);
    // Read-only takes away the dialog's actions for making, renaming and deleting folders and
    // files. A save dialog keeps them whatever the request says.
    if (!request["canCreateDirectories"].boolValue() && !save)
        dialog->setOption(QFileDialog::ReadOnly);
    if (save) {
        // Lets the user name a file that does not exist yet.
        dialog->setFileMode(QFileDialog::AnyFile);
    } else if (request["canChooseDirectories"].boolValue() && !request["canChooseFiles"].boolValue()) {
        // Qt has no mode that picks files and folders alike, so a request that allows both is
        // handled as one for files.
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request["allowsMultipleSelection"].boolValue() ? QFileDialog::ExistingFiles
                                                                          : QFileDialog::ExistingFile);
    }
    const QStringList types = strings(request["allowedFileTypes"]);
    if (const QStringList filters = nameFilters(types); !filters.isEmpty())
        dialog->setNameFilters(filters);
    // Qt appends this to a typed name that has no extension: if the first type's first extension
    // is opml, "notes" comes back as "notes.opml".
    if (save && !types.isEmpty())
        dialog->setDefaultSuffix(platform::SavePanel::extensionsForType(types.front()).value(0));
    const QUrl directory(request["directoryURL"].string());
    // An empty or remote URL leaves the dialog in the folder Qt starts it in.
    if (directory.isLocalFile())
        dialog->setDirectory(directory.toLocalFile());
    if (const QString name = request["nameFieldStringValue"].string(); !name.isEmpty())
        dialog->selectFile(name);
    auto answer = [dialog](int result) {
        if (result != QDialog::Accepted)
            return InteractionAnswer::cancel();
        std::vector<platform::Url> urls;
        // The disk is asked whether each path is a folder, so the URL can be marked as one. A new
        // file to be saved does not exist yet and counts as a file.
        for (const QString& path : dialog->selectedFiles())
            urls.push_back(platform::Url::fileURLWithPath(path, QFileInfo(path).isDir()));
        return InteractionAnswer::ok(std::move(urls));
    };
    return {dialog, answer, InteractionAnswer::cancel()};
}

// A value that holds no colour opens the dialog on white.
QColor qColor(const platform::Value& value)
{
    const auto* color = value.as<platform::Color>();
    if (!color)
        return Qt::white;
    const platform::Color c = color->resolved();
    return QColor::fromRgbF(float(c.redComponent()), float(c.greenComponent()), float(c.blueComponent()),
                            float(c.alphaComponent()));
}

Shown colorDialog(const InteractionRequest& request, QWidget* parent)
{
    auto* dialog = new QColorDialog(qColor(request["color"]), parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setOption(QColorDialog::ShowAlphaChannel, request["showsAlpha"].boolValue());
    // A rejected colour or font dialog answers dismiss, where the file and print dialogs answer
    // cancel.
    auto answer = [dialog](int result) {
        if (result != QDialog::Accepted)
            return InteractionAnswer::dismiss();
        const QColor c = dialog->currentColor();
        return InteractionAnswer::pickColor(
            platform::Color::colorWithSRGBRed(c.redF(), c.greenF(), c.blueF(), c.alphaF()));
    };
    return {dialog, answer, InteractionAnswer::dismiss()};
}

QFont qFont(const platform::Value& value)
{
    const auto* font = value.as<platform::Font>();
    const platform::Font f = font ? *font : platform::Font::defaultFont();
    QFont q(f.resolvedFamily());
    q.setPointSizeF(f.pointSize());
    q.setBold(f.isBold());
    q.setItalic(f.isItalic());
    return q;
}

Shown fontDialog(const InteractionRequest& request, QWidget* parent)
{
    auto* dialog = new QFontDialog(qFont(request["selectedFont"]), parent);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    auto answer = [dialog](int result) {
        if (result != QDialog::Accepted)
            return InteractionAnswer::dismiss();
        const QFont q = dialog->currentFont();
        // Bold and italic travel as words in the name: a bold italic Noto Sans becomes "Noto Sans
        // Bold Italic". Apart from the point size, nothing else set in the dialog is carried over.
        QString name = q.family();
        if (q.bold())
            name += QStringLiteral(" Bold");
        if (q.italic())
            name += QStringLiteral(" Italic");
        return InteractionAnswer::pickFont(platform::Font::fontWithName(name, q.pointSizeF()));
    };
    return {dialog, answer, InteractionAnswer::dismiss()};
}

// QPrintDialog writes the user's choices into the printer itself, so the answer only tells
// accepted from cancelled. The dialog does not own the printer, which must outlive it.
Shown printDialog(const InteractionRequest& request, QPrinter* printer, QWidget* parent)
{
    printer->setDocName(request["jobTitle"].string());
    auto* dialog = new QPrintDialog(printer, parent);
    auto answer = [](int result) {
        return result == QDialog::Accepted ? InteractionAnswer::ok() : InteractionAnswer::cancel();
    };
    return {dialog, answer, InteractionAnswer::cancel()};
}

// The hook runs before this returns and may already finish the dialog, so callers connect to
// finished first.
void show(QDialog* dialog)
{
    dialog->show();
    if (shownHook())
        shownHook()(dialog);
}

// The printer is used by the print panel alone. A context menu, or a kind outside the switch,
// yields a Shown without a dialog.
Shown build(const InteractionRequest& request, QPrinter* printer, QWidget* parent)
{
    switch (request.kind) {
    case InteractionKind::Alert:
        return alertDialog(request, parent);
    case InteractionKind::SavePanel:
    case InteractionKind::OpenPanel:
        return fileDialog(request, parent);
    case InteractionKind::ColorPanel:
        return colorDialog(request, parent);
    case InteractionKind::FontPanel:
        return fontDialog(request, parent);
    case InteractionKind::PrintPanel:
        return printDialog(request, printer, parent);
    case InteractionKind::ContextMenu:
        break;
    }
    return {};
}

}  // namespace

QtInteractionPresenter::QtInteractionPresenter(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtInteractionPresenter::~QtInteractionPresenter() = default;

// Replaces the hook for every presenter; an empty function turns it off.
void QtInteractionPresenter::setDialogShownHook(std::function<void(QDialog*)> hook)
{
    shownHook() = std::move(hook);
}

InteractionAnswer QtInteractionPresenter::presentModal(const InteractionRequest& request)
{
    if (request.kind == InteractionKind::ContextMenu)
        return HostContextMenu::present(request);
    Shown shown = build(request, printer_.get(), nullptr);
    if (!shown.dialog)
        return InteractionAnswer::cancel();
    QPointer<QDialog> dialog = shown.dialog;
    // Deletes the dialog on every way out, after the returned answer has been read from it. The
    // QPointer clears itself if something else destroys the dialog first, and deleting null does
    // nothing.
    struct Guard {
        QPointer<QDialog>& d;
        ~Guard() { delete d.data(); }
    } guard{dialog};
    bool finished = false;
    int result = QDialog::Rejected;
    QObject::connect(dialog, &QDialog::finished, dialog, [&finished, &result](int code) {
        finished = true;
        result = code;
        // Makes the modal run below look at its condition again.
        platform::RunLoop::main().wakeUp();
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    show(dialog);
    // The platform's modal run keeps its timers going while the user thinks;
    // on the virtual clock it gives up at once and Qt's own loop waits.
    platform::RunLoop::main().runUntilCondition([&] { return finished || !dialog; }, platform::RunLoopMode::Modal);
    // Skipped when the dialog has already finished or gone, as neither signal would come again to
    // end the loop.
    if (!finished && dialog) {
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        // A dialog destroyed without finishing would otherwise leave this loop waiting for good.
        QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    // Reading the answer needs the live dialog, so one destroyed meanwhile gives the stored answer
    // even if it had finished.
    if (!finished || !dialog)
        return shown.unanswered;
    return shown.answer(result);
}

void QtInteractionPresenter::presentSheet(const InteractionRequest& request,
                                          std::function<void(InteractionAnswer)> completion)
{
    // The completion is posted rather than called, which keeps it out of the dialog's signal
    // handlers and destructor. An empty completion is accepted.
    auto deliver = [completion](const InteractionAnswer& answer) {
        platform::RunLoop::main().performOnMainThread([completion, answer] {
            if (completion)
                completion(answer);
        });
    };
    if (request.kind == InteractionKind::ContextMenu) {
        // A menu has no sheet form: it runs to its end here, and only the delivery is deferred.
        deliver(presentModal(request));
        return;
    }
    HostWindow* window = QtHost::hostWindowForNumber(request.windowNumber);
    Shown shown = build(request, printer_.get(), window);
    if (!shown.dialog) {
        deliver(InteractionAnswer::cancel());
        return;
    }
    QDialog* dialog = shown.dialog;
    // Answered once: by the dialog, or (its window closed under it) with the
    // harmless default when it goes away unanswered.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared because both handlers outlive this call. It is set before the dialog is
    // scheduled for deletion, so the destroyed handler then stays silent. Deletion waits because
    // the dialog is still emitting its signal.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answered, deliver, answer = shown.answer](int code) {
        if (*answered)
            return;
        *answered = true;
        deliver(answer(code));
        dialog->deleteLater();
    });
    // By now only the QObject part of the dialog is left, so the handler uses the stored answer
    // and reads no widget.
    QObject::connect(dialog, &QObject::destroyed, [answered, deliver, unanswered = shown.unanswered] {
        if (*answered)
            return;
        *answered = true;
        deliver(unanswered);
    });
    // Without a host window the dialog has no parent to block, so it blocks the whole application.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    show(dialog);
}

}  // namespace host
