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
    readonly property var categories: controller ? controller.videoCategories : []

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
                visible: page.categories.length === 0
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
                // By count: a category's tile stays (open or closed) when its lectures arrive.
                model: page.categories.length

                Item {
                    id: holder
                    required property int index
                    readonly property var modelData: page.categories[index]
                    readonly property bool loadingHere: !!page.controller
                        && page.controller.isVideosLoading
                        && page.controller.loadingCategoryIndex === modelData.index
                    width: column.width
                    height: tile.implicitHeight + 12

                    CustomExpansionTile {
                        id: tile
                        objectName: "courseCategoryTile"
                        y: 12
                        width: parent.width
                        headerColor: AppColors.appPrimaryDeepColor
                        textColor: "white"
                        title: holder.modelData.title
                        onToggle: page.controller.getCategoryWiseVideos(holder.modelData.id,
                                                                        holder.modelData.batchId,
                                                                        holder.modelData.index)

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
                            model: holder.loadingHere ? [] : holder.modelData.videos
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
