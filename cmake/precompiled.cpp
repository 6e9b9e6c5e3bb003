// The one source of each library that makes a shared precompiled header (cmake/OstrelHelpers.cmake).
