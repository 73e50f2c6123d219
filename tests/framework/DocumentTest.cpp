/*
 * Exercises documents together with their views and windows: the change counter behind the star in
 * the title, the hints sent to views, the numbering of untitled documents and the questions asked
 * on closing or saving. The window tests open documents through a template, which also puts a
 * child frame into the main frame. A CMessageBoxRecorder supplies queued answers and keeps the
 * last question for checking. Closed windows are deleted later through the event loop, so
 * QPointers and QTRY macros watch for that.
 */
#include "GuiTests.h"

#include "TestDoc.h"

#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"

#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// The string holds fields separated by newlines: after an empty first one come the stem for
// untitled titles and the text read back as fileNewName. The caller owns the template, and the
// tests wrap it in a unique_ptr.
CDocTemplate* MakeTemplate() {
    return new CDocTemplate(
        IDR_TEXTTYPE, "\nUntitled\nSource file\n\n\nZandrel.Document\nZandrel Document",
        [] { return new CTestDoc; }, nullptr, [](QWidget* p) { return new CTestView(p); });
}
} // namespace

void DocumentTest::titleHasStarExactlyWhileChanged_data() {
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << QList<int>{} << "a.txt";
    QTest::newRow("one edit") << QList<int>{1} << "a.txt*";
    QTest::newRow("edit and undo") << QList<int>{1, -1} << "a.txt";
    // The counter falls to -1 here. Any value other than 0 means modified, so undoing past the
    // saved state shows the star as well.
    QTest::newRow("undo past the save") << QList<int>{-1} << "a.txt*";
    QTest::newRow("two edits one undo") << QList<int>{1, 1, -1} << "a.txt*";
}

void DocumentTest::titleHasStarExactlyWhileChanged() {
    QFETCH(QList<int>, deltas);
    QFETCH(QString, title);
    CTestDoc doc;
    doc.SetPathName("/tmp/dir/a.txt");
    QSignalSpy spy(&doc, &CDocument::titleChanged);
    for (int d : deltas)
        doc.AddChanges(d);
    QCOMPARE(doc.GetTitle(), title);
    QCOMPARE(doc.GetBaseTitle(), QStringLiteral("a.txt"));
    QCOMPARE(doc.IsModified(), title.endsWith('*'));
    // Only a change between modified and unmodified is signalled.
    int nFlips = 0;
    // Replays the deltas on a separate counter and counts the steps that enter or leave 0. For {1,
    // 1, -1} it runs 1, 2, 1, which is one flip; for {1, -1} it runs 1, 0, which is two.
    int n = 0;
    for (int d : deltas) {
        bool bBefore = n != 0;
        n += d;
        nFlips += bBefore != (n != 0);
    }
    QCOMPARE(spy.count(), nFlips);
    doc.SetChanges(0);
    QCOMPARE(doc.GetTitle(), QStringLiteral("a.txt"));
}

void DocumentTest::updateAllViewsSkipsTheSender() {
    CTestDoc doc;
    // Declared after the document, so the views are destroyed first and can still leave its list.
    CTestView a, b, c;
    a.SetDocument(&doc);
    b.SetDocument(&doc);
    c.SetDocument(&doc);
    QCOMPARE(doc.GetViews().size(), 3);
    doc.UpdateAllViews(&b, 42);
    QCOMPARE(a.m_nUpdates, 1);
    QCOMPARE(b.m_nUpdates, 0);
    QCOMPARE(c.m_nUpdates, 1);
    QCOMPARE(a.m_lLastHint, qintptr(42));
    QCOMPARE(a.m_pLastSender, &b);
    {
        CTestView d;
        d.SetDocument(&doc);
        QCOMPARE(doc.GetViews().size(), 4);
    }
    QCOMPARE(doc.GetViews().size(), 3); // a destroyed view leaves its document
    // With no sender nobody is skipped, so b gets its first update.
    doc.UpdateAllViews(nullptr);
    QCOMPARE(b.m_nUpdates, 1);
}

void DocumentTest::templateNumbersUntitledDocuments() {
    CMdiMainFrame frame;
    frame.SetBaseTitle("Zandrel V2.1");
    frame.show();
    std::unique_ptr<CDocTemplate> tmpl(MakeTemplate());
    QCOMPARE(tmpl->GetDocString(CDocTemplate::fileNewName), QStringLiteral("Source file"));
    CDocument* p1 = tmpl->OpenDocumentFile(QString(), &frame);
    CDocument* p2 = tmpl->OpenDocumentFile(QString(), &frame);
    QCOMPARE(p1->GetTitle(), QStringLiteral("Untitled1"));
    QCOMPARE(p2->GetTitle(), QStringLiteral("Untitled2"));
    QCOMPARE(tmpl->GetDocuments().size(), 2);
    QCOMPARE(frame.ChildFrames().size(), 2);
    // The main title is the base title followed by the active child's title in brackets, and it
    // follows the star too.
    QTRY_COMPARE(frame.windowTitle(), QStringLiteral("Zandrel V2.1 - [Untitled2]"));
    p2->AddChanges(1);
    QCOMPARE(frame.GetActiveFrame()->windowTitle(), QStringLiteral("Untitled2*"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Zandrel V2.1 - [Untitled2*]"));
    // No recorder is installed in this test, so the document goes back to unmodified before
    // everything is closed.
    p2->SetChanges(0);
    tmpl->CloseAllDocuments();
    QTRY_COMPARE(frame.ChildFrames().size(), 0);
    QTRY_COMPARE(frame.windowTitle(), QStringLiteral("Zandrel V2.1"));
}

void DocumentTest::closingAModifiedWindowAsks() {
    CMdiMainFrame frame;
    frame.show();
    std::unique_ptr<CDocTemplate> tmpl(MakeTemplate());
    // The QPointer turns null when the document is deleted, which the end of the test waits for.
    QPointer<CDocument> pDoc = tmpl->OpenDocumentFile(QString(), &frame);
    pDoc->AddChanges(1);
    CMdiChildFrame* pChild = frame.ChildFrames().value(0);
    QVERIFY(pChild);

    CMessageBoxRecorder rec;
    // Cancel must make close() return false and leave both the window and its document alive.
    rec.Queue(ZID_CANCEL);
    QVERIFY(!pChild->close());
    QCOMPARE(rec.Count(), 1);
    QCOMPARE(rec.Last().m_strText, QStringLiteral("Save changes to Untitled1?"));
    QCOMPARE(rec.Last().m_nButtons, ZMB_YESNOCANCEL);
    QVERIFY(pDoc);
    QCOMPARE(frame.ChildFrames().size(), 1);

    rec.Queue(ZID_NO);
    QVERIFY(pChild->close());
    QTRY_VERIFY(pDoc.isNull());
    QVERIFY(tmpl->GetDocuments().isEmpty());
    QCOMPARE(rec.Count(), 2);
}

// A frame whose close closes the document asks first: the one that holds all its views.
void DocumentTest::closingAWindowAsksOnlyWhenItHoldsAllViews() {
    CMdiMainFrame frame;
    frame.show();
    std::unique_ptr<CDocTemplate> tmpl(MakeTemplate());
    QPointer<CDocument> pDoc = tmpl->OpenDocumentFile(QString(), &frame);
    QPointer<CMdiChildFrame> pFirst = frame.ChildFrames().value(0);
    QVERIFY(pDoc && pFirst);
    pDoc->AddChanges(1);
    // A second view inside the first window, a third in a window of its own.
    auto* pInner = new CTestView(pFirst->GetActiveView());
    // The inner view is a child of the first window's view. The document now has three views, two
    // in the first window and one in the second, so neither window holds them all.
    pInner->SetDocument(pDoc);
    QPointer<CMdiChildFrame> pSecond = new CMdiChildFrame;
    auto* pOther = new CTestView;
    pOther->SetDocument(pDoc);
    pSecond->SetView(pOther);
    frame.AddChildFrame(pSecond);
    pSecond->show();
    QVERIFY(!pFirst->HoldsAllViews());
    QVERIFY(!pSecond->HoldsAllViews());

    CMessageBoxRecorder rec;
    // The document is modified and no answer is queued. The close must succeed without a question
    // because pOther still shows the document.
    QVERIFY(pFirst->close());
    QCOMPARE(rec.Count(), 0);
    QTRY_VERIFY(!pFirst);
    QVERIFY(pDoc);
    // The inner view went away together with its parent view, which leaves only the second
    // window's view.
    QCOMPARE(pDoc->GetViews(), QList<CView*>{pOther});
    QVERIFY(pSecond->HoldsAllViews());

    // The last window asks, with two views of the document in it as with one.
    auto* pInner2 = new CTestView(pOther);
    pInner2->SetDocument(pDoc);
    QVERIFY(pSecond->HoldsAllViews());
    rec.Queue(ZID_CANCEL);
    QVERIFY(!pSecond->close());
    QCOMPARE(rec.Count(), 1);
    QCOMPARE(rec.Last().m_strText, QStringLiteral("Save changes to Untitled1?"));
    QVERIFY(pDoc);
    rec.Queue(ZID_NO);
    QVERIFY(pSecond->close());
    QCOMPARE(rec.Count(), 2);
    QTRY_VERIFY(pDoc.isNull());
    QTRY_VERIFY(!pSecond);
}

// The first window's views stay with the document until the window is deleted; the second
// close must not count them and lose the changes without asking.
void DocumentTest::closingBothWindowsInOnePassAsksOnce() {
    CMdiMainFrame frame;
    frame.show();
    std::unique_ptr<CDocTemplate> tmpl(MakeTemplate());
    QPointer<CDocument> pDoc = tmpl->OpenDocumentFile(QString(), &frame);
    QPointer<CMdiChildFrame> pFirst = frame.ChildFrames().value(0);
    QVERIFY(pDoc && pFirst);
    QPointer<CMdiChildFrame> pSecond = new CMdiChildFrame;
    auto* pOther = new CTestView;
    pOther->SetDocument(pDoc);
    pSecond->SetView(pOther);
    frame.AddChildFrame(pSecond);
    pSecond->show();
    pDoc->AddChanges(1);

    CMessageBoxRecorder rec;
    rec.Queue(ZID_CANCEL);
    // close() only schedules the deletion, so the first window's view is still in the document's
    // list. IsClosed() marks that window as gone, and HoldsAllViews() of the second one has to
    // leave its view out.
    QVERIFY(pFirst->close());
    QVERIFY(pFirst); // still waiting for its deletion
    QVERIFY(pFirst->IsClosed());
    QVERIFY(pSecond->HoldsAllViews());
    QVERIFY(!pSecond->close());
    QCOMPARE(rec.Count(), 1);
    QCOMPARE(rec.Last().m_strText, QStringLiteral("Save changes to Untitled1?"));
    // A refused close must not leave the window marked as closed, or its views would no longer
    // count.
    QVERIFY(!pSecond->IsClosed());

    // Carries out the pending deletions right here, without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pFirst);
    QVERIFY(pDoc && pSecond);
    QVERIFY(pDoc->IsModified());
    QCOMPARE(pDoc->GetViews(), QList<CView*>{pOther});
    QCOMPARE(frame.ChildFrames(), QList<CMdiChildFrame*>{pSecond.data()});
    // The only queued answer is used up, so the change is dropped before the frame and the
    // template are destroyed.
    pDoc->SetChanges(0);
}

void DocumentTest::saveAsksForANameWhenThereIsNone() {
    CTestDoc doc;
    doc.SetTitle("Untitled1");
    doc.AddChanges(2);
    QString strAskedFor;
    // Stands in for the file dialog: it notes the suggested path and gives a name only when asked
    // to save. It captures a local by reference, so the previous answerer has to be put back
    // before the test ends.
    ZFileDialogAnswerer previous =
        SetFileDialogAnswerer([&](EFileDialog kind, const QString&, const QString& path) {
            strAskedFor = path;
            return kind == EFileDialog::Save ? QStringLiteral("/tmp/zz/new.c") : QString();
        });
    CMessageBoxRecorder rec;
    rec.Queue(ZID_YES);
    // Yes leads to a save, and since the document has a title but no path, the title is offered as
    // the name. The chosen path then becomes the document's path, its title changes to new.c and
    // the counter returns to 0.
    QVERIFY(doc.SaveModified());
    SetFileDialogAnswerer(previous);
    QCOMPARE(strAskedFor, QStringLiteral("Untitled1"));
    QCOMPARE(doc.m_nSaves, 1);
    QCOMPARE(doc.m_strSavedTo, QStringLiteral("/tmp/zz/new.c"));
    QCOMPARE(doc.GetTitle(), QStringLiteral("new.c"));
    QVERIFY(!doc.IsModified());

    // Cancelling the name keeps the document modified and refuses the close.
    doc.AddChanges(1);
    rec.Queue(ZID_YES);
    previous = SetFileDialogAnswerer(
        [](EFileDialog, const QString&, const QString&) { return QString(); });
    // Clearing the path forces the question for a name again; the empty answer counts as a
    // cancelled dialog.
    doc.SetPathName(QString());
    QVERIFY(!doc.SaveModified());
    SetFileDialogAnswerer(previous);
    QVERIFY(doc.IsModified());
}
