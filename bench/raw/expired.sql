-- The rows of `tidewell-cli --today 2026-12-13 expired`, as plain sqlite3 gives them: jobs due
-- by date on or before the day, or by running hours at or below their counter's reading.
SELECT j.ID AS id, j.UNDERCOMPN AS component, j.CompNr AS mainNumber, j.Jobbordre AS name,
       t.Name AS type, d.Name AS department, j.IsDateJob AS dateJob, j.ForfDato AS dueDate,
       j.GangTForfall AS dueHours
FROM Jobber j
LEFT JOIN (SELECT CompNr, max(Idag) AS Reading FROM Gangtimer GROUP BY CompNr) g
       ON g.CompNr = j.HListGTID
LEFT JOIN JobTypes t ON t.ID = j.JobTypeId
LEFT JOIN Departments d ON d.ID = j.DepartmentId
WHERE (j.ForfDato <= '2026-12-13' AND coalesce(j.GangTForfall, 0) = 0 AND j.IsDateJob = 1
       AND j.IsDeleted = 0)
   OR (j.GangTForfall <= g.Reading AND j.IsDateJob = 0 AND j.GangTForfall > 0 AND j.IsDeleted = 0)
ORDER BY j.ForfDato, j.GangTForfall, j.UNDERCOMPN, j.ID;
