/*
 * Builds the HTML of the web pages as strings. Each public page function assembles a body from the
 * helpers and wraps it in frame, which adds the head, the style sheet link and, for a signed-in
 * user, the navigation bar. Text from the database or the visitor goes through escaped before it
 * enters markup. Helpers that return markup (small, itemLink, dueCell) are passed on unescaped, so
 * callers of table escape each cell's text themselves. Item and picture addresses percent-encode
 * the item code so it stays one path segment.
 */
#include "web/WebPages.h"

#include "store/AppContext.h"
#include "web/WebInput.h"

#include <QUrl>

namespace WebPages {

namespace {

QString escaped(const QString &text)
{
    // Escapes <, >, & and the double quote, so a value can sit in element text and in
    // double-quoted attributes.
    return text.toHtmlEscaped();
}

QString searchForm(const QString &text)
{
    // maxlength follows kLongestInput, the longest search text the pages accept, so the browser
    // stops input at the same length.
    return QStringLiteral("<form class=\"search\" method=\"get\" action=\"/s\">"
                          "<input type=\"search\" name=\"q\" value=\"%1\" maxlength=\"%2\" "
                          "placeholder=\"物品编码、名称或拼音首字母\" aria-label=\"查找物品\">"
                          "<button type=\"submit\">查找</button></form>")
        .arg(escaped(text), QString::number(kLongestInput));
}

// The page frame: the title bar with the way home, the overdue list and 退出.
QString frame(const QString &title, const QString &body, const QString &userName)
{
    // The bar is left out when no user name is given, as on the login page.
    QString bar;
    if (!userName.isEmpty()) {
        bar = QStringLiteral("<nav><a href=\"/\">查找</a><a href=\"/overdue\">超期借用</a>"
                             "<form method=\"post\" action=\"/logout\"><span>%1</span>"
                             "<button type=\"submit\">退出</button></form></nav>")
                  .arg(escaped(userName));
    }
    // A single multi-argument arg fills every placeholder in one pass, so a title that itself
    // holds "%2" is not replaced again. bar and body are markup and go in unescaped.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1 - %2</title><link rel=\"stylesheet\" href=\"/style.css\"></head>"
                          "<body><header><p class=\"program\">%2</p>%3</header><main><h1>%1</h1>%4</main>"
                          "</body></html>\n")
        .arg(escaped(title), escaped(kProgramTitle), bar, body);
}

// A table with its titles; each row's cells are HTML already escaped, a row's class
// given first in `classes` (empty for none).
QString table(const QStringList &titles, const QList<QStringList> &rows, const QStringList &classes = {})
{
    QString html = QStringLiteral("<div class=\"table\"><table><thead><tr>");
    for (const QString &title : titles)
        html += QStringLiteral("<th>") + escaped(title) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // classes may be shorter than rows; the rows beyond it get no class.
        const QString rowClass = row < classes.size() ? classes[row] : QString();
        html += rowClass.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"%1\">").arg(rowClass);
        for (const QString &cell : rows[row])
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table></div>");
}

QString paragraph(const QString &text, const QString &cssClass = QString())
{
    return cssClass.isEmpty() ? QStringLiteral("<p>%1</p>").arg(escaped(text))
                              : QStringLiteral("<p class=\"%1\">%2</p>").arg(cssClass, escaped(text));
}

// A second line of a cell, in small type.
QString small(const QString &text)
{
    return QStringLiteral("<small>%1</small>").arg(escaped(text));
}

QString moreRows()
{
    // The note shows only where the caller's more flag says the list was cut to kMostRows.
    return paragraph(QStringLiteral("只显示前 %1 条。").arg(kMostRows), QStringLiteral("note"));
}

QString itemLink(const QString &code, const QString &shown)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped(itemAddress(code)), escaped(shown));
}

QString facts(const ItemFacts &item)
{
    // Minimum and maximum show only when warning is on; otherwise the row reads as not enabled.
    const QString limits = item.warns ? QStringLiteral("最低 %1，最高 %2").arg(item.minimum, item.maximum)
                                      : QStringLiteral("未启用");
    QString html = QStringLiteral("<dl>");
    const QList<QPair<QString, QString>> rows = {{QStringLiteral("物品编码"), item.code},
                                                 {QStringLiteral("规格型号"), item.standard},
                                                 {QStringLiteral("单位"), item.unit},
                                                 {QStringLiteral("库存预警"), limits}};
    for (const auto &[title, value] : rows)
        html += QStringLiteral("<dt>%1</dt><dd>%2</dd>").arg(escaped(title), escaped(value));
    html += QStringLiteral("</dl>");
    // The picture follows the list only when the item has one, and its address is built from the
    // code.
    if (item.hasPicture)
        html += QStringLiteral("<img src=\"%1\" alt=\"物品图片\">").arg(escaped(pictureAddress(item.code)));
    return html;
}

QString balances(const QList<StorageBalance> &balances)
{
    if (balances.isEmpty())
        return paragraph(QStringLiteral("没有可查看的库存。"));
    QList<QStringList> rows;
    QStringList classes;
    for (const StorageBalance &balance : balances) {
        // Below the minimum takes precedence over above the maximum. A row with either warning
        // gets the warn class, which the style sheet colours red.
        const QString warning = balance.belowMinimum ? QStringLiteral("低于最低库存")
                                : balance.aboveMaximum ? QStringLiteral("高于最高库存") : QString();
        rows.append({escaped(balance.storage), escaped(balance.count), escaped(warning)});
        classes << (warning.isEmpty() ? QString() : QStringLiteral("warn"));
    }
    return table({QStringLiteral("仓库"), QStringLiteral("库存数量"), QStringLiteral("预警")}, rows, classes);
}

QString movements(const QList<LedgerRow> &ledger)
{
    if (ledger.isEmpty())
        return paragraph(QStringLiteral("没有出入库记录。"));
    QList<QStringList> rows;
    for (const LedgerRow &row : ledger) {
        // Two cells each join two values: the date with the slip number under it, and the kind
        // with the storage.
        rows.append({escaped(row.date) + small(row.number), escaped(row.kind) + small(row.storage),
                     escaped(row.in), escaped(row.out), escaped(row.balance)});
    }
    return table({QStringLiteral("日期、单号"), QStringLiteral("类型"), QStringLiteral("入库"), QStringLiteral("出库"),
                  QStringLiteral("结存")},
                 rows);
}

// The due date, the loan's date under it, and the mark of the loan lists' overdue state.
QString dueCell(const OpenLoan &loan)
{
    // small escapes its whole text, the loan date included.
    return escaped(loan.dueDate) + small(QStringLiteral("借于 ") + loan.loanDate)
           + (loan.overdue ? small(QStringLiteral("超出归还天数")) : QString());
}

QString loans(const LoanList &list, bool withItem)
{
    QList<QStringList> rows;
    QStringList classes;
    for (const OpenLoan &loan : list.loans) {
        QStringList cells;
        // The item column, linked to the item's page, appears only on lists that span items; the
        // item page leaves it out.
        if (withItem)
            cells << itemLink(loan.code, loan.code) + small(loan.name);
        cells << escaped(loan.person) + small(loan.storage) << escaped(loan.count) << dueCell(loan);
        rows << cells;
        classes << (loan.overdue ? QStringLiteral("overdue") : QString());
    }
    QStringList titles = {QStringLiteral("借用人"), QStringLiteral("未还数量"), QStringLiteral("应还日期")};
    if (withItem)
        titles.prepend(QStringLiteral("物品"));
    // The note about a cut list follows the table only when the list has more rows.
    return table(titles, rows, classes) + (list.more ? moreRows() : QString());
}

} // namespace

QByteArray styleSheet()
{
    // This CSS is served for /style.css, which frame links. It styles the classes the helpers use:
    // warn, overdue, note, error, search, login and found.
    return QByteArrayLiteral(
        "*{box-sizing:border-box}"
        "body{margin:0;font:16px/1.5 \"Noto Sans CJK SC\",\"Noto Sans SC\",sans-serif;color:#222;background:#f4f5f7}"
        "header{background:#1f5f8b;color:#fff;padding:.5rem .75rem}"
        "header .program{margin:0;font-weight:bold}"
        "nav{display:flex;flex-wrap:wrap;align-items:center;gap:.75rem}"
        "nav a{color:#fff}"
        "nav form{margin-left:auto;display:flex;align-items:center;gap:.5rem}"
        "main{max-width:40rem;margin:0 auto;padding:.75rem}"
        "h1{font-size:1.3rem;margin:.25rem 0 .75rem}"
        "h2{font-size:1.1rem;margin:1.25rem 0 .5rem}"
        "dl{display:grid;grid-template-columns:auto 1fr;gap:.25rem .75rem;margin:0}"
        "dt{color:#555}dd{margin:0}"
        "img{display:block;max-width:100%;height:auto;margin:.75rem 0}"
        ".table{overflow-x:auto}"
        "table{width:100%;border-collapse:collapse;background:#fff;font-size:.9rem}"
        "th,td{border:1px solid #ccd;padding:.3rem .4rem;text-align:left;vertical-align:top;white-space:nowrap}"
        "th{background:#e8ecf2;white-space:nowrap}"
        "td small{display:block;color:#666;white-space:normal}"
        "tr.overdue td,tr.warn td{color:#b00000}"
        "tr.overdue small,tr.warn small{color:#b00000}"
        "form.search{display:flex;gap:.5rem}"
        "input{font:inherit;padding:.4rem;border:1px solid #99a;border-radius:4px;width:100%}"
        "button{font:inherit;white-space:nowrap;flex:none;padding:.4rem .9rem;border:0;border-radius:4px;background:#1f5f8b;color:#fff}"
        "nav button{background:#fff;color:#1f5f8b;padding:.2rem .6rem}"
        "form.login label{display:block;margin:.75rem 0 .25rem}"
        "form.login button{margin-top:1rem;width:100%}"
        ".error{color:#b00000}.note{color:#555}"
        "ul.found{list-style:none;padding:0;margin:.75rem 0}"
        "ul.found li{background:#fff;border:1px solid #ccd;border-radius:4px;margin:.4rem 0;padding:.4rem .6rem}"
        "ul.found small{display:block;color:#666}\n");
}

QString login(const QString &message, const QString &userName, const QString &next)
{
    // A non-empty message shows in the error class, in red.
    const QString error = message.isEmpty() ? QString() : paragraph(message, QStringLiteral("error"));
    // next, the address to return to after signing in, travels through the post as a hidden field.
    // Both it and the name are escaped into attributes.
    const QString form = QStringLiteral(
        "<form class=\"login\" method=\"post\" action=\"/login\">"
        "<input type=\"hidden\" name=\"next\" value=\"%1\">"
        "<label for=\"name\">用户名</label><input id=\"name\" name=\"name\" value=\"%2\" autocomplete=\"username\">"
        "<label for=\"password\">密码</label>"
        "<input id=\"password\" name=\"password\" type=\"password\" autocomplete=\"current-password\">"
        "<button type=\"submit\">登录</button></form>")
        .arg(escaped(next), escaped(userName));
    // With an empty user name, the login page has no navigation bar.
    return frame(QStringLiteral("登录"), error + form, QString());
}

QString home(const QString &userName)
{
    return frame(QStringLiteral("物品查询"),
                 searchForm(QString())
                     + paragraph(QStringLiteral("扫描物品标签上的二维码，或输入物品编码、名称、拼音首字母查找物品。"))
                     + QStringLiteral("<p><a href=\"/overdue\">查看超出归还天数的借用</a></p>"),
                 userName);
}

QString item(const ItemFacts &item, const QString &userName)
{
    // An empty loan list shows a sentence instead of an empty table; balances and movements do the
    // same inside their helpers.
    const QString body = facts(item)
                         + QStringLiteral("<h2>各仓库库存</h2>") + balances(item.balances)
                         + QStringLiteral("<h2>最近 %1 条出入库记录</h2>").arg(kLatestMovements)
                         + movements(item.movements)
                         + QStringLiteral("<h2>未还的借用</h2>")
                         + (item.loans.loans.isEmpty() ? paragraph(QStringLiteral("没有未还的借用。"))
                                                       : loans(item.loans, false));
    return frame(item.name, body, userName);
}

QString search(const QString &text, const FoundItems &found, const QString &userName)
{
    QString body = searchForm(text);
    if (found.items.isEmpty()) {
        // paragraph escapes the whole sentence, the visitor's text included.
        body += paragraph(QStringLiteral("没有找到符合“%1”的物品。").arg(text));
    } else {
        body += QStringLiteral("<ul class=\"found\">");
        for (const FoundItem &item : found.items) {
            // itemLink returns markup, so it is not escaped again; the code and standard are
            // escaped here.
            body += QStringLiteral("<li>%1<small>%2 %3</small></li>")
                        .arg(itemLink(item.code, item.name), escaped(item.code), escaped(item.standard));
        }
        body += QStringLiteral("</ul>") + (found.more ? moreRows() : QString());
    }
    return frame(QStringLiteral("查找物品"), body, userName);
}

QString overdue(const LoanList &list, const QString &userName)
{
    // withItem is true because the overdue list spans items, so each row names and links its item.
    const QString body = list.loans.isEmpty() ? paragraph(QStringLiteral("没有超出归还天数的借用。"))
                                              : loans(list, true);
    return frame(QStringLiteral("超出归还天数"), body, userName);
}

QString message(const QString &title, const QString &text, const QString &userName)
{
    // A signed-out visitor gets a link to the login page, and a signed-in one gets a search form.
    const QString next = userName.isEmpty() ? QStringLiteral("<p><a href=\"/login\">登录</a></p>") : searchForm(QString());
    return frame(title, paragraph(text) + next, userName);
}

QString itemAddress(const QString &code)
{
    // The code is percent-encoded whole, "/" included, so a code with slashes or spaces stays one
    // path segment: "A/1 b" gives "/i/A%2F1%20b".
    return QStringLiteral("/i/") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

QString pictureAddress(const QString &code)
{
    // This uses the same encoding as itemAddress, under /p/.
    return QStringLiteral("/p/") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

} // namespace WebPages
