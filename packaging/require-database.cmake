# Run by cpack once it has installed into its staging folder: a package
# without the database would install a program that cannot start.
file(GLOB_RECURSE database "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*IPAmj.db3")
list(FILTER database INCLUDE REGEX "/share/glyvant/IPAmj\\.db3$")
if(NOT database)
  message(FATAL_ERROR "No IPAmj.db3 to package: configure with -DGLYVANT_MOJIDATA=moji.db (see README, Install)")
endif()
