// The bridge test class (declared apart so that moc never reads the QML documents of the tests).
#pragma once

#include <QObject>

// Declares a test class whose private slots Qt Test finds through the meta-object and runs in the
// order in which they are declared. A slot whose name ends in _data is not run as a test of its
// own: it fills the table for the slot of the same name without the suffix, which then runs once
// per row. Renaming one of such a pair without the other cuts the test off from its rows.
class tst_Bridge : public QObject {
    Q_OBJECT
private slots:
    void managersDrawAtKnownPlaces();
    void geometryIsCoalescedPerFrame();
    void transformChangesReachTheNode_data();
    void transformChangesReachTheNode();
    void textFindsFontLoaderFamily();
    void clickAndDoubleClick();
    void keysKeepTheirAutoRepeatFlag();
    void frameTickWritesWindowSettingsAndHonoursThePause();
    void touchAreasGetTouchesOnce();
    void ignoreParentRotation();
    void opacityRule_data();
    void opacityRule();
    void batchOrderFollowsZ();
    void zVertexZAndImmediateUpdates();
    void animatedSpriteRunsFrames();
    void badInputIsSkipped();
    void nodesAreReleasedWithTheirItems();
    void imageKeepsMirrorAcrossSourceChange();
    void hiddenPicturesLoadWhenFirstShown_data();
    void hiddenPicturesLoadWhenFirstShown();
    void hiddenPicturesLoadInTheBackground_data();
    void hiddenPicturesLoadInTheBackground();
    void sourcePaths_data();
    void sourcePaths();
    void clipUnderScaledParentClearsItsStencil();
    void renderersShowTheSameScene();
    void followedTreeLeavesNothingBehind();
    void reparentedNodesFollowTheirNewAncestors();
    void viewsCullOnlyWhenTheyLayOut();
    void relativeSpriteAndFontSourcesFollowTheirDocument();
    void itemEditorPanelWithoutTreeSaysSo();
};
