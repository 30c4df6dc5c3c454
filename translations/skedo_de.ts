<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>InformationSwitches</name>
    <message>
        <source>Skedo, a desktop task scheduler.

Switches (compared as written; any other text is an ordinary start):
  -m          started at logon: start minimised to the notification area
  -start      start Skedo as its user service when that is installed and stopped
  -stop       stop the running copy or the user service
  -restart    restart the running copy or the user service

Files are kept in $SKEDO_DIR when set, else in $XDG_DATA_HOME/skedo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
</context>
<context>
    <name>skedo</name>
    <message>
        <source>- The task file could not be saved (%1). Changes to the tasks are not kept until a save succeeds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The task file is saved again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be kept before its replacement (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- %1 was kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has been kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The backup copy could not be restored (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Task %1: a field longer than %2 characters was cut to that length.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily - Excluding </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>st</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>th</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Day of The Month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly - Last Day of The Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hourly - Once Every Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hourly - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute - Once Every Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Stop Task</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::DocumentViewer</name>
    <message>
        <source>Document text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmShowDetails</name>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task On:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip Holidays:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exist:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line Arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Task After:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email The Following Message After Task Is Launched:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deliver To Email Address For Above Message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email The Following Message After Task Has Finished:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Machine - Machine Skedo is currently installed on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Remote Machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None Provided</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Files Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Arguments Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Email Message Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Email Addresses Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None: the rule gives no start from the stored one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::holidayFRM</name>
    <message>
        <source>Holiday Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holidays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date (mm/dd/yyyy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holiday Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The holiday &quot;%1&quot; cannot be saved: its date must be a real date written as mm/dd/yyyy. Please correct the date and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The holiday &quot;%1&quot; cannot be saved: a description cannot contain &quot;-!-&quot; or a line break. Please change the description and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The description field cannot be blank. Please enter in a valid description and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your holiday settings could not be saved to %1. Please make sure that the folder can be written to and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your holiday settings have been saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to save your changes?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
