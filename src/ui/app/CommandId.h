#pragma once

namespace tidewell {

/// Every command of the main window: its menu items, popup entries and buttons run it by this
/// id. `Count` is no command; it closes the list.
enum class CommandId {
    CreateBackup,
    RestoreBackup,
    SendData,
    Exit,
    AddMainComponent,
    AddSubComponent,
    EditComponent,
    DeleteComponent,
    EditSpecification,
    DuplicateComponentTree,
    ImportClassificationComponents,
    ExpandAll,
    CollapseAll,
    NewUnscheduledEvent,
    SignOutJob,
    HistoryItem,
    RunningHourMainList,
    Suppliers,
    Options,
    UserAdmin,
    Reports,
    SearchExpiredJobs,
    TaskList,
    ExpiredJobs,
    GeneralSearch,
    AddJob,
    CopyJob,
    EditJob,
    DeleteJob,
    PostponeJob,
    JobAnalysis,
    AddSparePart,
    EditSparePart,
    DeleteSparePart,
    SparePartInfo,
    Homepage,
    EmailAuthor,
    PdfManual,
    VideoTutorial,
    CheckForUpdates,
    About,
    AddComponentMenu,
    BackupMenu,
    FindMenu,
    Count
};

} // namespace tidewell
