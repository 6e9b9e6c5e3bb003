// Database layer over SQLite.
