pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The lecture list page: the heading "Lecture Videos", then one tile per course category. A
// category opens onto its numbered lectures (fetched on its first opening; a loading indicator
// shows in its tile meanwhile). Picking a lecture plays it and shows the video screen.
Item {
    id: page
    objectName: "courseExpandableVideoScreen"

    required property VideoCatalogueController controller

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: scroller.width
            spacing: 0

            Text {
                objectName: "lectureVideosHeading"
                text: "Lecture Videos"
                color: "black"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleLarge
                font.weight: Font.DemiBold
            }

            Item {
                visible: !page.controller || page.controller.videoCategories.count === 0
                width: column.width
                height: visible ? emptyText.implicitHeight + 12 : 0
                Text {
                    id: emptyText
                    objectName: "noLectureVideos"
                    y: 12
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "No lecture videos found!"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodyMedium
                }
            }

            Repeater {
                // A category's tile stays (open or closed) when its lectures arrive: only its
                // row changes.
                model: page.controller ? page.controller.videoCategories : null

                Item {
                    id: holder
                    required property int index
                    required property string title
                    required property int categoryId
                    required property int batchId
                    required property var videos
                    readonly property bool loadingHere: !!page.controller
                        && page.controller.isVideosLoading
                        && page.controller.loadingCategoryIndex === holder.index
                    width: column.width
                    height: tile.implicitHeight + 12

                    CustomExpansionTile {
                        id: tile
                        objectName: "courseCategoryTile"
                        y: 12
                        width: parent.width
                        headerColor: AppColors.appPrimaryDeepColor
                        textColor: "white"
                        title: holder.title
                        onToggle: page.controller.getCategoryWiseVideos(holder.categoryId,
                                                                        holder.batchId,
                                                                        holder.index)

                        Item {
                            visible: holder.loadingHere
                            width: parent ? parent.width : 0
                            height: visible ? 28 + 24 : 0
                            AppLoadingWidget {
                                objectName: "categoryLoading"
                                anchors.centerIn: parent
                            }
                        }
                        Repeater {
                            model: holder.loadingHere ? [] : holder.videos
                            LectureRow {
                                required property int index
                                text: LectureRows.numberedTitle(index, video.title)
                                video: modelData
                                catalogue: page.controller
                                required property var modelData
                                onPicked: {
                                    page.controller.setCurrentVideo(video)
                                    Navigator.toNamed("/videosSubView", 1)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
