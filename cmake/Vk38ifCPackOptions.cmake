# Read by cpack before it makes each archive (CPACK_PROJECT_CONFIG_FILE). CPack dates every file
# of the archive, and the gzip header, by SOURCE_DATE_EPOCH when it is set, and by the time of
# the run when not: with 0 where the user sets nothing, two archives of the same sources are the
# same bytes. 0 is 1970-01-01 in the tar.gz; a zip cannot hold a date before 1980-01-01 and
# holds that.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 0)
endif()
