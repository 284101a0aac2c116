/*
 * Holds the installed Interaction as a raw pointer that it does not own, and builds a Message for
 * each shorthand so that every prompt goes through the same message() call. Also converts the
 * system's description|patterns filters into Qt's filter form.
 */
#include "shell/interaction.h"

#include <QStringList>

#include <stdexcept>

namespace pelora::shell {

namespace {
Interaction *g_interaction = nullptr;
} // namespace

Interaction &interaction()
{
    if (!g_interaction)
        throw std::logic_error("no interaction installed");
    return *g_interaction;
}

void setInteraction(Interaction *i)
{
    // Passing nullptr uninstalls the seam, after which interaction() throws again.
    g_interaction = i;
}

Answer say(const QString &text, const QString &title, Icon icon)
{
    return interaction().message(Message{text, title, icon, Buttons::Ok, std::nullopt});
}

bool askYesNo(const QString &text, const QString &title, Icon icon, Answer defaultAnswer)
{
    return interaction().message(Message{text, title, icon, Buttons::YesNo, defaultAnswer}) == Answer::Yes;
}

bool askOkCancel(const QString &text, const QString &title, Icon icon)
{
    return interaction().message(Message{text, title, icon, Buttons::OkCancel, std::nullopt}) == Answer::Ok;
}

Answer askSaveChanges(const QString &title)
{
    return interaction().message(Message{QStringLiteral("记录已经改变，要保存吗？"), title, Icon::Question,
                                         Buttons::YesNoCancel, Answer::Yes});
}

// Example: "pic|*.bmp; *.jpg" becomes "pic (*.bmp *.jpg)". Several pairs are joined with ";;". A
// trailing unpaired part after pairs is dropped, and a filter with no "|" at all is passed through
// unchanged.
QString qtFileFilter(const QString &filter)
{
    if (filter.isEmpty())
        return {};
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        out << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    if (parts.size() % 2 == 1 && out.isEmpty())
        out << parts[0];
    return out.join(QStringLiteral(";;"));
}

} // namespace pelora::shell
