// Runs before the program in a page: the Windows directory is kept in the
// browser's storage (IndexedDB), read back before the program starts. Every
// file the platform writes there it also syncs (fsync), which writes the
// directory out to the storage before the program goes on. In node the files
// are the host's own.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof document === 'undefined' || typeof IDBFS === 'undefined') return;
  var directory = '/talmir';
  FS.mkdir(directory);
  FS.mount(IDBFS, {}, directory);
  ENV['TALMIR_WINDIR'] = directory;
  addRunDependency('talmir-settings');
  FS.syncfs(true, function (error) {
    if (error) err('talmir: the stored settings cannot be read: ' + error);
    removeRunDependency('talmir-settings');
  });
});
